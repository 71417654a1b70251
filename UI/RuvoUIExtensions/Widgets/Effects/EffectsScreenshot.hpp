#pragma once

#include <Platform/Views/Widgets/ScreenshotEntry.hpp>

namespace RuvoUIExtensions {

/// "ui-extensions-effects": gradient progress bars at 0, 0.5 and 1, and tinted panels over a coloured backdrop,
/// blended adaptively and with each mode.
[[nodiscard]] Platform::Views::ScreenshotEntry effectsScreenshot();

} // namespace RuvoUIExtensions
