#pragma once

#include <Platform/Views/Widgets/ScreenshotEntry.hpp>

namespace RuvoDesignKit {

/// "tooltip": a control with its tooltip label where the panel puts it, 10 points under the control's bottom edge.
[[nodiscard]] Platform::Views::ScreenshotEntry tooltipScreenshot();

} // namespace RuvoDesignKit
