#pragma once

#include <Platform/Views/Widgets/ScreenshotEntry.hpp>

namespace RuvoComponents {

/// "tool-progress": a running group, an expanded one with an open failure and a finished one, in the companion
/// form (left) and the classic form on its dark window (right).
[[nodiscard]] Platform::Views::ScreenshotEntry toolProgressScreenshot();

} // namespace RuvoComponents
