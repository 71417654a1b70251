#pragma once

#include <AgentAbilitiesCore/Definitions/ToolDefinition.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>

namespace AgentAbilitiesCore {

/// One rule of a shared rule table: its text, one list item when rendered, and the tools it is about.
struct CleanupSkillRule {
    using Tools = std::set<CapabilityID, CapabilityIDOrder>;

    std::string text;
    /// Absent for a rule about no tool in particular.
    std::optional<Tools> about;

    friend bool operator==(const CleanupSkillRule&, const CleanupSkillRule&) = default;
};

} // namespace AgentAbilitiesCore

template <> struct std::hash<AgentAbilitiesCore::CleanupSkillRule> {
    std::size_t operator()(const AgentAbilitiesCore::CleanupSkillRule& rule) const noexcept;
};
