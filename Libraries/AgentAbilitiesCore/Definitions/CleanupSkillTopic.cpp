/*
 * Composes a topic's rule file and the topic's hash. The policy call without arguments passes the
 * two shared rule tables to the overload that does the work. There rulesAbout filters each table
 * by the topic's tools, and the resulting sections are appended to a copy of body.
 */
#include <AgentAbilitiesCore/Definitions/CleanupSkillTopic.hpp>

#include <Platform/Foundation/Hasher.hpp>

#include <algorithm>

namespace AgentAbilitiesCore {

namespace {

/// The texts of the rules of `table` about at least one of `tools`, leaving out those of the basics file.
std::vector<std::string> rulesAbout(const CleanupSkillRule::Tools& tools, std::span<const CleanupSkillRule> table) {
    std::vector<std::string> texts;
    for (const auto& rule : table) {
        // Basics rules are dropped before their tools are looked at. The dereference of about
        // below relies on this: a rule that gets past this test must have about set.
        if (CleanupPolicy::belongsToBasics(rule)) {
            continue;
        }
        // One shared tool is enough, and a rule about two of the topic's tools is still added
        // once. The texts keep the table's order.
        if (std::ranges::any_of(*rule.about, [&](const CapabilityID& id) { return tools.contains(id); })) {
            texts.push_back(rule.text);
        }
    }
    return texts;
}

} // namespace

std::string CleanupSkillTopic::fileName() const {
    return "skill-" + name + ".md";
}

CleanupPolicy CleanupSkillTopic::policy() const {
    return policy(CleanupPolicy::skillRules(), CleanupPolicy::resultRules());
}

CleanupPolicy CleanupSkillTopic::policy(std::span<const CleanupSkillRule> skillRules,
                                        std::span<const CleanupSkillRule> resultRules) const {
    std::vector<CapabilityID> scans;
    // Walking cleanupScans() rather than tools gives the scans rule the order of that list.
    for (const auto& scan : CleanupPolicy::cleanupScans()) {
        if (tools.contains(scan)) {
            scans.push_back(scan);
        }
    }
    std::vector<std::string> rules;
    if (!scans.empty()) {
        rules.push_back(CleanupPolicy::scansRule(scans));
    }
    const auto general = rulesAbout(tools, skillRules);
    rules.insert(rules.end(), general.begin(), general.end());
    const auto results = rulesAbout(tools, resultRules);

    // Sections are appended to a copy, so body stays as it was and repeated calls don't pile up
    // sections.
    CleanupPolicy composed = body;
    if (!rules.empty()) {
        composed.sections.push_back({std::string(CleanupPolicy::rulesTitle), {}, rules, false});
    }
    if (!results.empty()) {
        composed.sections.push_back({std::string(CleanupPolicy::afterResultTitle), {}, results, false});
    }
    return composed;
}

} // namespace AgentAbilitiesCore

std::size_t std::hash<AgentAbilitiesCore::CleanupSkillTopic>::operator()(
    const AgentAbilitiesCore::CleanupSkillTopic& topic) const noexcept {
    Platform::Foundation::BasicHasher<Platform::Foundation::TextEquality::exact> hasher;
    // The number of tools goes in before their ids, so the variable-length list is marked off from
    // the body hash that follows.
    hasher.combine(topic.name).combine(topic.description).combine(topic.tools.size());
    for (const auto& id : topic.tools) {
        hasher.combine(id.rawValue());
    }
    return hasher.combine(std::hash<AgentAbilitiesCore::CleanupPolicy>{}(topic.body)).finalize();
}
