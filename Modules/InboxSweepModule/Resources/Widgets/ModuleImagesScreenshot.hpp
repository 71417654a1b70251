#pragma once

#include <Platform/Views/Widgets/ScreenshotEntry.hpp>

namespace InboxSweepModule {

/// "inbox-sweep-images": the module's 26 images, each with its asset name.
[[nodiscard]] Platform::Views::ScreenshotEntry moduleImagesScreenshot();

} // namespace InboxSweepModule
