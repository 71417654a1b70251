#pragma once

#include <string_view>

// The pieces that several scan summaries end with.
namespace AgentAbilitiesCore::ScanToolSummaries {

/// The ending of every skill-host scan summary.
inline constexpr std::string_view skillTail =
    "Removes nothing. Returns the categories and their groups, with sizes, what is selected (\u2611 all, \u25D0 part, "
    "\u2610 nothing), a node_id per row and a scan_id; a newer scan replaces the previous one. Next: browse_scan, "
    "select_items, clean_up.";

} // namespace AgentAbilitiesCore::ScanToolSummaries
