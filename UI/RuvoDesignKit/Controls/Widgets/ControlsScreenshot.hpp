#pragma once

#include <Platform/Views/Widgets/ScreenshotEntry.hpp>

namespace RuvoDesignKit {

/// "controls-switch-badge-radio": switches on and off, keyboard badges and radio marks.
[[nodiscard]] Platform::Views::ScreenshotEntry controlsScreenshot();

} // namespace RuvoDesignKit
