#pragma once

#include <Platform/Views/Widgets/ScreenshotEntry.hpp>

#include <vector>

namespace RuvoComponents {

/// "card-controls" (the action buttons in both looks, enabled and disabled, and the row checkboxes) and "case-row"
/// (a cleanup-case row in each status, with the copies badge, an icon and an indent), "options-card" (three
/// options, one with a size), "full-disk-access-card" (classic and companion, asking and granted),
/// "cleanup-case-card" (asking, reviewing, running with 5 rows, finished, failed with and without its log open)
/// and "confirmation-card" (the plain card with rows, with its text, cleaning and cleaned).
[[nodiscard]] std::vector<Platform::Views::ScreenshotEntry> cardScreenshots();

} // namespace RuvoComponents
