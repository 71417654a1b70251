#pragma once

#include <Platform/Views/Widgets/ScreenshotEntry.hpp>

namespace RuvoDesignKit {

/// "quick-actions": a bare close row and a grouped like, dislike, divider and close row with like selected, both
/// forced visible over their hosts.
[[nodiscard]] Platform::Views::ScreenshotEntry quickActionsScreenshot();

} // namespace RuvoDesignKit
