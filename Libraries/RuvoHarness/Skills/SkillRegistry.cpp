/*
 * Keeps skill definitions in an unordered map under their own names and hands out copies. The map
 * has no order of its own, so each listing method sorts what it has collected.
 */
#include <RuvoHarness/Skills/SkillRegistry.hpp>

#include <algorithm>

namespace RuvoHarness {

SkillRegistry::SkillRegistry(const std::vector<SkillDefinition>& skills) {
    for (const auto& skill : skills) {
        registerSkill(skill);
    }
}

void SkillRegistry::registerSkill(SkillDefinition skill) {
    // The key is a string of its own, so it does not depend on `skill`, which the next line moves
    // from.
    std::string name = skill.name;
    byName_.insert_or_assign(std::move(name), std::move(skill));
}

std::optional<SkillDefinition> SkillRegistry::get(std::string_view name) const {
    // The map's default hash takes a std::string, so the view has to be copied into one.
    const auto found = byName_.find(std::string(name));
    if (found == byName_.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::vector<SkillDefinition> SkillRegistry::list() const {
    std::vector<SkillDefinition> skills;
    skills.reserve(byName_.size());
    for (const auto& [name, skill] : byName_) {
        skills.push_back(skill);
    }
    std::ranges::sort(skills, {}, &SkillDefinition::name);
    return skills;
}

std::vector<std::string> SkillRegistry::names() const {
    std::vector<std::string> names;
    names.reserve(byName_.size());
    for (const auto& [name, skill] : byName_) {
        names.push_back(name);
    }
    std::ranges::sort(names);
    return names;
}

} // namespace RuvoHarness
