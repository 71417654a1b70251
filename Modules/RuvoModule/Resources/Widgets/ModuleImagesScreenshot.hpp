#pragma once

#include <Platform/Views/Widgets/ScreenshotEntry.hpp>

namespace RuvoModule {

/// "module-images": the module's four images at two sizes, each with its asset name.
[[nodiscard]] Platform::Views::ScreenshotEntry moduleImagesScreenshot();

} // namespace RuvoModule
