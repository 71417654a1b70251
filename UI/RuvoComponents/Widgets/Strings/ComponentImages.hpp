#pragma once

#include <RuvoComponents/Strings/RuvoComponentsImages.hpp>

#include <Platform/Views/Widgets/ScreenshotEntry.hpp>

#include <QIcon>

namespace RuvoComponents {

/// The image as an icon drawn at any size, from the library's bundle. A bundle without the file is a packaging
/// fault, never input: the process stops with "Unable to load image asset named <name>.".
[[nodiscard]] QIcon image(const RuvoComponentsImages& asset);
/// The same from `bundle`.
[[nodiscard]] QIcon image(const RuvoComponentsImages& asset, const Platform::Foundation::Bundle& bundle);

/// "components-images": the seven images of the library, each with its asset name.
[[nodiscard]] Platform::Views::ScreenshotEntry componentsImagesScreenshot();

} // namespace RuvoComponents
