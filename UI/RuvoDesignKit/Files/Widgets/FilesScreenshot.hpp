#pragma once

#include <Platform/Views/Widgets/ScreenshotEntry.hpp>

namespace RuvoDesignKit {

/// Summary cards of one file and of three files.
[[nodiscard]] Platform::Views::ScreenshotEntry summaryCardScreenshot();
/// Actionable app icon rows: with and without a title, by identifier and with a given image.
[[nodiscard]] Platform::Views::ScreenshotEntry appIconRowScreenshot();
/// Card footers: a source with icon and link, a caption with actions and a right caption, actions alone.
[[nodiscard]] Platform::Views::ScreenshotEntry cardFooterScreenshot();

} // namespace RuvoDesignKit
