/*
 * Hashes a skill from the same five fields that its equality compares, so equal skills hash alike.
 */
#include <RuvoHarness/Skills/SkillDefinition.hpp>

#include <Platform/Foundation/Hasher.hpp>

std::size_t
std::hash<RuvoHarness::SkillDefinition>::operator()(const RuvoHarness::SkillDefinition& skill) const noexcept {
    return Platform::Foundation::hashValues(skill.name, skill.description, skill.content, skill.source, skill.path);
}
