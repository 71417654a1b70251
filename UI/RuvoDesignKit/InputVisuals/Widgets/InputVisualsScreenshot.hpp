#pragma once

#include <Platform/Views/Widgets/ScreenshotEntry.hpp>

namespace RuvoDesignKit {

/// "input-visuals": voice-level bars at fixed levels and the blob backdrop after three drift steps.
[[nodiscard]] Platform::Views::ScreenshotEntry inputVisualsScreenshot();

} // namespace RuvoDesignKit
