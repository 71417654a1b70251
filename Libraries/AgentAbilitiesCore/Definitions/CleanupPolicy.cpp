/*
 * Renders a CleanupPolicy as Markdown, composes the sentences that name the cleanup scans and the
 * slow ones, and hashes rules, sections and policies. The table from
 * SparrowickToolDefinitions::all() feeds everySkillTool(), which belongsToBasics() compares a
 * rule's set with, and slowScansSentence(), which scansRule() narrows to the scans it was given.
 * The tool set and the scan array are function-local statics, built on first use, so the reference
 * and the span handed out stay valid. The hashes cover the same fields as the defaulted
 * comparisons.
 */
#include <AgentAbilitiesCore/Definitions/CleanupPolicy.hpp>

#include <AgentAbilitiesCore/Definitions/SparrowickToolDefinitions.hpp>

#include <Platform/Foundation/Hasher.hpp>

#include <array>

namespace AgentAbilitiesCore {

using ExactHasher = Platform::Foundation::BasicHasher<Platform::Foundation::TextEquality::exact>;

namespace {

std::string inBackticks(const CapabilityID& id) {
    return "`" + id.rawValue() + "`";
}

} // namespace

std::string CleanupPolicy::markdown() const {
    std::vector<std::string> lines;
    if (title) {
        lines.push_back("# " + *title);
        lines.emplace_back();
    }
    lines.insert(lines.end(), introduction.begin(), introduction.end());
    for (const auto& section : sections) {
        lines.emplace_back();
        lines.push_back("## " + section.title);
        lines.emplace_back();
        lines.insert(lines.end(), section.lead.begin(), section.lead.end());
        // The index restarts with each section, so a numbered section begins at 1 again.
        for (std::size_t index = 0; index < section.items.size(); ++index) {
            lines.push_back((section.isNumbered ? std::to_string(index + 1) + ". " : std::string("- ")) +
                            section.items[index]);
        }
    }
    // A section starts with an empty line, so a policy with no title and no introduction would
    // begin with one: the lines "", "## A", "", "- x" give first = 1. A policy with no lines at
    // all renders as a lone newline.
    std::size_t first = 0;
    while (first < lines.size() && lines[first].empty()) {
        ++first;
    }
    std::string text;
    for (std::size_t index = first; index < lines.size(); ++index) {
        if (index > first) {
            text += '\n';
        }
        text += lines[index];
    }
    return text + "\n";
}

const CleanupSkillRule::Tools& CleanupPolicy::everySkillTool() {
    static const CleanupSkillRule::Tools tools = [] {
        CleanupSkillRule::Tools all;
        for (const auto& definition : SparrowickToolDefinitions::all()) {
            // With finish_run left out, a rule whose set names it can never equal this set in
            // belongsToBasics().
            if (definition.rSkill && definition.id != CapabilityID::finishRun) {
                all.insert(definition.id);
            }
        }
        return all;
    }();
    return tools;
}

std::span<const CapabilityID> CleanupPolicy::cleanupScans() {
    static const std::array scans{
        CapabilityID::scanJunk,           CapabilityID::scanAppLeftovers, CapabilityID::scanApps32Bit,
        CapabilityID::scanApplications,   CapabilityID::scanAppUpdates,   CapabilityID::scanDuplicates,
        CapabilityID::scanPurgeableSpace,
    };
    return scans;
}

// The sets must be equal: a rule about all skill tools but one does not qualify.
bool CleanupPolicy::belongsToBasics(const CleanupSkillRule& rule) {
    return !rule.about || *rule.about == everySkillTool();
}

std::string CleanupPolicy::scansRule(std::span<const CapabilityID> scans) {
    std::string rule = "The scans, one per kind of clutter: ";
    CleanupSkillRule::Tools named;
    for (std::size_t index = 0; index < scans.size(); ++index) {
        rule += (index > 0 ? ", " : "") + inBackticks(scans[index]);
        named.insert(scans[index]);
    }
    rule += ". ";
    // named is a present filter even when it is empty, and then matches no tool, while an absent
    // filter matches all. The slow tools come in table order, not in the order of scans.
    if (const auto slow = slowScansSentence(named); !slow.empty()) {
        rule += slow + " ";
    }
    return rule + "A scan removes nothing, so run it at once and never ask before it, also when it is slow; before a "
                  "slow one that you call without `step`, say in one short sentence that it can take minutes.";
}

std::string CleanupPolicy::slowScansSentence() {
    return slowScansSentence(std::nullopt);
}

std::string CleanupPolicy::slowScansSentence(const std::optional<CleanupSkillRule::Tools>& filter) {
    std::vector<std::string> pieces;
    for (const auto& definition : SparrowickToolDefinitions::all()) {
        if (!definition.rSkill || (filter && !filter->contains(definition.id))) {
            continue;
        }
        // A tool is either slow outright or slow when a call leaves out one parameter; the second
        // kind names that parameter.
        if (std::holds_alternative<ScanSpeed::Slow>(definition.speed.value())) {
            pieces.push_back(inBackticks(definition.id));
        } else if (const auto* parameter = definition.speed.slowWithoutParameter()) {
            pieces.push_back(inBackticks(definition.id) + " without `" + *parameter + "`");
        }
    }
    if (pieces.empty()) {
        return {};
    }
    if (pieces.size() == 1) {
        return pieces.front() + " is slow.";
    }
    std::string sentence;
    // At least two pieces are left here. For a, b and c the loop writes "a, b", and the return
    // adds " and c are slow."
    for (std::size_t index = 0; index + 1 < pieces.size(); ++index) {
        sentence += (index > 0 ? ", " : "") + pieces[index];
    }
    return sentence + " and " + pieces.back() + " are slow.";
}

} // namespace AgentAbilitiesCore

std::size_t std::hash<AgentAbilitiesCore::CleanupSkillRule>::operator()(
    const AgentAbilitiesCore::CleanupSkillRule& rule) const noexcept {
    AgentAbilitiesCore::ExactHasher hasher;
    // The flag keeps a rule about no tool apart from one with an empty set. A std::set iterates in
    // its comparator's order, so equal sets feed the hasher the same sequence.
    hasher.combine(rule.text).combine(rule.about.has_value());
    if (rule.about) {
        hasher.combine(rule.about->size());
        for (const auto& id : *rule.about) {
            hasher.combine(id.rawValue());
        }
    }
    return hasher.finalize();
}

std::size_t std::hash<AgentAbilitiesCore::CleanupPolicy::Section>::operator()(
    const AgentAbilitiesCore::CleanupPolicy::Section& section) const noexcept {
    AgentAbilitiesCore::ExactHasher hasher;
    return hasher.combine(section.title)
        .combine(section.lead)
        .combine(section.items)
        .combine(section.isNumbered)
        .finalize();
}

std::size_t std::hash<AgentAbilitiesCore::CleanupPolicy>::operator()(
    const AgentAbilitiesCore::CleanupPolicy& policy) const noexcept {
    AgentAbilitiesCore::ExactHasher hasher;
    hasher.combine(policy.title).combine(policy.introduction).combine(policy.sections.size());
    for (const auto& section : policy.sections) {
        hasher.combine(std::hash<AgentAbilitiesCore::CleanupPolicy::Section>{}(section));
    }
    return hasher.finalize();
}
