#pragma once

#include <AgentAbilitiesCore/Definitions/CleanupPolicy.hpp>
#include <AgentAbilitiesCore/Definitions/CleanupSkillRule.hpp>

#include <cstddef>
#include <functional>
#include <span>
#include <string>

namespace AgentAbilitiesCore {

/// One topic of the skill: its name, the manifest's line on it, the tools it is about and its own body.
struct CleanupSkillTopic {
    std::string name;
    std::string description;
    CleanupSkillRule::Tools tools;
    CleanupPolicy body;

    /// "skill-" + name + ".md".
    [[nodiscard]] std::string fileName() const;

    /// The topic's rule file from the skill's two rule tables; composed on every call.
    [[nodiscard]] CleanupPolicy policy() const;
    /// The topic's rule file from the given tables: the body's sections, then "Rules" (the scans rule when the
    /// topic has cleanup scans, then the general rules about its tools) and "After a result" (the result rules
    /// about its tools), each only when not empty. Rules of the basics file are never listed.
    [[nodiscard]] CleanupPolicy policy(std::span<const CleanupSkillRule> skillRules,
                                       std::span<const CleanupSkillRule> resultRules) const;

    friend bool operator==(const CleanupSkillTopic&, const CleanupSkillTopic&) = default;
};

} // namespace AgentAbilitiesCore

template <> struct std::hash<AgentAbilitiesCore::CleanupSkillTopic> {
    std::size_t operator()(const AgentAbilitiesCore::CleanupSkillTopic& topic) const noexcept;
};
