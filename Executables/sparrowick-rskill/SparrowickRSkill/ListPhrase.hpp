#pragma once

#include <span>
#include <string>

namespace SparrowickRSkill {

/// "A", "A and B", "A, B and C"; the empty text for no names.
[[nodiscard]] std::string listPhrase(std::span<const std::string> names);

/// `listPhrase` of fewer than five names; from five on the first three, then " and " + the rest's count + " more".
[[nodiscard]] std::string shortList(std::span<const std::string> names);

} // namespace SparrowickRSkill
