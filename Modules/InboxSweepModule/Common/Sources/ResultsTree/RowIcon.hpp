#pragma once

#include <Platform/ModuleKit/Texts/CommonModuleImageFactory.hpp>

namespace InboxSweepModule {

/// The icon of mail and sender rows: "ManagerMailIcon" of the module's bundle, looked up once per process.
[[nodiscard]] const Platform::ModuleKit::ModuleImage& managerMailIcon();

} // namespace InboxSweepModule
