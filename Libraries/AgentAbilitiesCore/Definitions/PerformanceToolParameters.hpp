#pragma once

#include <AgentAbilitiesCore/Catalog/CapabilityParameter.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilitySchema.hpp>

#include <string_view>

// The parameters the three performance tools build alike.
namespace AgentAbilitiesCore::PerformanceToolParameters {

/// "step" and "steps" of a performance call, built once.
[[nodiscard]] const CapabilitySchema::Parameters& stepPair();

/// `parameters` with the step pair merged in, the pair winning.
[[nodiscard]] CapabilitySchema::Parameters withStepPair(CapabilitySchema::Parameters parameters);

/// "list_id" of an action tool; `verb` is what the call does to the selection ("runs", "removes").
[[nodiscard]] CapabilityParameter listID(std::string_view verb);

} // namespace AgentAbilitiesCore::PerformanceToolParameters
