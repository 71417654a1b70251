#pragma once

#include <AgentAbilitiesCore/Catalog/CapabilityFailure.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilityInvocation.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilitySchema.hpp>

#include <expected>

namespace AgentAbilitiesCore {

/// Checks a call's raw arguments against a capability's input schema before the handler runs. Reports the first
/// problem as `invalidInput(field, reason)`, the reason a short lower-case phrase for the model: unknown names
/// first, then missing required names, then values, each in ascending name order. The one change it makes is to
/// unwrap an enumerated string that arrives in an extra pair of double quotes. Pure; never throws.
class CapabilityInputValidator {
public:
    [[nodiscard]] std::expected<CapabilityArguments, CapabilityFailure> validate(CapabilityArgumentMap arguments,
                                                                                 const CapabilitySchema& schema) const;
};

} // namespace AgentAbilitiesCore
