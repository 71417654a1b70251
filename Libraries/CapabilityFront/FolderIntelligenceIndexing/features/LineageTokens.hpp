#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace CapabilityFront {

/// The name tokens both sides of a lineage pair are compared by: after full lowercasing, the distinct runs of a-z
/// and 0-9 of at least three characters, in order, at most 16.
[[nodiscard]] std::vector<std::string> lineageTokens(std::string_view text);

} // namespace CapabilityFront
