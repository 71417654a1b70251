#pragma once

#include <RuvoHarness/Skills/SkillDefinition.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace RuvoHarness {

/// The skills on offer, by exact name (case-sensitive, never trimmed). A value: copies are independent.
class SkillRegistry {
public:
    SkillRegistry() = default;
    /// Enters the definitions in order; a later one replaces an earlier one of the same name.
    explicit SkillRegistry(const std::vector<SkillDefinition>& skills);

    /// Enters `skill` under its name, replacing any definition of that name.
    void registerSkill(SkillDefinition skill);
    /// The definition registered under exactly `name`.
    [[nodiscard]] std::optional<SkillDefinition> get(std::string_view name) const;
    /// Every definition, by name ascending (byte order).
    [[nodiscard]] std::vector<SkillDefinition> list() const;
    /// The registered names, ascending.
    [[nodiscard]] std::vector<std::string> names() const;
    [[nodiscard]] bool isEmpty() const { return byName_.empty(); }

private:
    std::unordered_map<std::string, SkillDefinition> byName_;
};

} // namespace RuvoHarness
