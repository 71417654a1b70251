#pragma once

#include <Platform/Views/Widgets/ScreenshotEntry.hpp>

#include <vector>

namespace RuvoComponents {

/// "card-controls" (the action buttons in both looks, enabled and disabled, and the row checkboxes) and "case-row"
/// (a cleanup-case row in each status, with the copies badge, an icon and an indent), "options-card" (three
/// options, one with a size) and "full-disk-access-card" (classic and companion, asking and granted).
[[nodiscard]] std::vector<Platform::Views::ScreenshotEntry> cardScreenshots();

} // namespace RuvoComponents
