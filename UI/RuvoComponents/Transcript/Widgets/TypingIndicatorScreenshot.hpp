#pragma once

#include <Platform/Views/Widgets/ScreenshotEntry.hpp>

namespace RuvoComponents {

/// "typing-indicator": the indicator in the companion form and in the classic form, each on its window's colour.
[[nodiscard]] Platform::Views::ScreenshotEntry typingIndicatorScreenshot();

} // namespace RuvoComponents
