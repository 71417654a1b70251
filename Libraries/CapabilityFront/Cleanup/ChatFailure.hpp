#pragma once

#include <CapabilityFront/Cleanup/CleanupTreeFilter.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityFailure.hpp>

#include <optional>
#include <string>
#include <vector>

// The machine-readable failures of the cleanup capabilities: each an inner failure that decides the code, wrapped
// with a snake_case reason and a map of details.
namespace CapabilityFront::ChatFailure {

/// The filter does not fit the scan's tree: "filter" holds the filter's JSON, "allowed" what the tree takes.
[[nodiscard]] AgentAbilitiesCore::CapabilityFailure filterNotInModule(const CleanupTreeFilter& filter,
                                                                      const CleanupTreeFilter::AllowedMap& allowed);
/// An argument is wrong: "field", and "allowed" and "rule" when given.
[[nodiscard]] AgentAbilitiesCore::CapabilityFailure badArgument(const std::string& field,
                                                                const std::optional<std::vector<std::string>>& allowed,
                                                                const std::optional<std::string>& rule);
/// The engine part asked for is not offered by the host: "module_missing", with no details. Built once.
[[nodiscard]] const AgentAbilitiesCore::CapabilityFailure& moduleMissing();

} // namespace CapabilityFront::ChatFailure
