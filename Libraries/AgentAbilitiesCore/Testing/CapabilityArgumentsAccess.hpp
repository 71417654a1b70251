#pragma once

#include <AgentAbilitiesCore/Catalog/CapabilityInvocation.hpp>

#include <utility>

namespace AgentAbilitiesCore {

/// Checked arguments made directly from a map, for tests and benchmarks that call a handler without the validator.
struct CapabilityArgumentsAccess {
    static CapabilityArguments make(CapabilityArgumentMap values) { return CapabilityArguments(std::move(values)); }
};

} // namespace AgentAbilitiesCore
