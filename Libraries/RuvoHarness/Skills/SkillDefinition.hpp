#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace RuvoHarness {

/// A skill loaded from a skill file, or built in memory by a host.
struct SkillDefinition {
    std::string name;
    std::string description;
    /// The whole text of the skill file as read.
    std::string content;
    /// Where it came from: "bundled", "user", or a label chosen by the host.
    std::string source;
    /// The path of the "SKILL.md" file it was read from; absent for definitions built in memory.
    std::optional<std::string> path;

    friend bool operator==(const SkillDefinition&, const SkillDefinition&) = default;
};

} // namespace RuvoHarness

template <> struct std::hash<RuvoHarness::SkillDefinition> {
    std::size_t operator()(const RuvoHarness::SkillDefinition& skill) const noexcept;
};
