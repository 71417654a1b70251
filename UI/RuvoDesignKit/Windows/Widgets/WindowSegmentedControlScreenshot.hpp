#pragma once

#include <Platform/Views/Widgets/ScreenshotEntry.hpp>

namespace RuvoDesignKit {

/// "segmented-control": the window's strip with its clear-chat and collapse buttons, the second one hovered, over
/// a divider.
[[nodiscard]] Platform::Views::ScreenshotEntry windowSegmentedControlScreenshot();

} // namespace RuvoDesignKit
