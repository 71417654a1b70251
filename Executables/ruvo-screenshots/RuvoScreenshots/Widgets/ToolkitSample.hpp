#pragma once

#include <Platform/Views/Widgets/ScreenshotEntry.hpp>

namespace RuvoScreenshots {

/// "toolkit-sample": text in both DejaVu faces and a disabled button, to check fonts and palettes.
[[nodiscard]] Platform::Views::ScreenshotEntry toolkitSample();

} // namespace RuvoScreenshots
