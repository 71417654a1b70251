#pragma once

#include <RuvoModule/Resources/RuvoModuleImages.hpp>

#include <Platform/Foundation/Bundle.hpp>

#include <QIcon>

namespace RuvoModule {

/// The asset as an icon from the module bundle, loaded anew on every call. A bundle without it is a packaging
/// fault: the process stops with "Unable to load image asset named <name>.".
[[nodiscard]] QIcon image(const RuvoModuleImages& asset);
[[nodiscard]] QIcon image(const RuvoModuleImages& asset, const Platform::Foundation::Bundle& bundle);

/// The view image from its bundle; an empty icon when the bundle lacks it.
[[nodiscard]] QIcon toQIcon(const RuvoModuleViewImage& image);

} // namespace RuvoModule
