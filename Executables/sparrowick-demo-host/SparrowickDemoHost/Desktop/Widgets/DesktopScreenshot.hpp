#pragma once

#include <RuvoModuleInterface/RuvoModuleProviderType.hpp>

#include <Platform/Views/Widgets/ScreenshotEntry.hpp>

#include <filesystem>
#include <functional>
#include <memory>

namespace SparrowickDemoHost {

/// "desktop-window": the stand-in host's window over newly seeded demo ports, the module (made by `makeProvider`,
/// its bundle in `plugInFolder`) showing the pending agreements.
[[nodiscard]] Platform::Views::ScreenshotEntry
desktopWindowScreenshot(std::function<std::unique_ptr<RuvoModuleInterface::RuvoModuleProviderType>()> makeProvider,
                        std::filesystem::path plugInFolder);

} // namespace SparrowickDemoHost
