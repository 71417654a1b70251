#pragma once

#include <AgentAbilitiesCore/Catalog/CapabilityJSON.hpp>

#include <string>

namespace CapabilityFront {

/// Compact JSON with keys sorted at every level and "/" written as is; "{}" when the value cannot be written.
[[nodiscard]] std::string encodedJSONText(const AgentAbilitiesCore::CapabilityJSON& value);

} // namespace CapabilityFront
