#pragma once

#include <string>
#include <unordered_set>

namespace RuvoHarnessAdapter {

/// The failure codes with which a confirmation-card call is held back: "text_before_card" and
/// "select_before_card". Made once, on first use; only read afterwards.
[[nodiscard]] const std::unordered_set<std::string>& heldCardCodes();

} // namespace RuvoHarnessAdapter
