/*
 * Builds the texts and parameters that the scan tools share. Facts start as one list per tool, are
 * joined once in Facts::rSkill, copied for the chat, and leave as printed lines filtered by
 * subject. The notice and step texts take tool names from CleanupToolNames, so their wording
 * doesn't fix what a host calls a tool. skillVariant turns a scan's variant into the skill host's
 * form by rewriting its schema. The shared objects are function-local statics, built on first call
 * and const from then on.
 */
#include <AgentAbilitiesCore/Definitions/ScanTool.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/ScanAppLeftoversTool.hpp>
#include <AgentAbilitiesCore/Definitions/ScanDuplicatesTool.hpp>
#include <AgentAbilitiesCore/Definitions/ScanJunkTool.hpp>
#include <AgentAbilitiesCore/Definitions/ScanPurgeableSpaceTool.hpp>

#include <Platform/Foundation/Hasher.hpp>

namespace AgentAbilitiesCore {

namespace Catalog = SparrowickCapabilityCatalog;

// The arguments come words first, but the struct holds subject first. Both are strings, so a
// swapped pair would compile and file the fact under its own sentence.
ScanTool::Fact ScanTool::Fact::stays(std::string words, std::string subject, bool onlyWhenItsGroupIsAsked) {
    return {std::move(subject), Kind::stays, std::move(words), onlyWhenItsGroupIsAsked};
}

// With the flag false, Facts::lines prints a warning whether or not the request named its group.
ScanTool::Fact ScanTool::Fact::warning(std::string words, std::string subject) {
    return {std::move(subject), Kind::warning, std::move(words), false};
}

// Any kind other than stays gets the warning lead, so a new Kind needs its own branch here.
std::string ScanTool::Fact::line() const {
    return kind == Kind::stays ? Texts::staysLine(words) : Texts::warningLine(words);
}

const ScanTool::Facts& ScanTool::Facts::rSkill() {
    static const Facts facts = [] {
        Facts built{{}, std::string(Texts::nothingSelectedLine)};
        for (const auto* part : {&ScanJunkTool::Texts::facts(), &ScanAppLeftoversTool::Texts::facts(),
                                 &ScanDuplicatesTool::Texts::facts(), &ScanPurgeableSpaceTool::Texts::facts()}) {
            // The order of the four lists decides the order in which lines() returns facts that
            // share a subject. The elements are copied, so the tools' own lists stay as they are.
            built.all.insert(built.all.end(), part->begin(), part->end());
        }
        return built;
    }();
    return facts;
}

const ScanTool::Facts& ScanTool::Facts::chat() {
    // Calling rSkill() in the initializer makes sure the source is built before it is copied,
    // whichever host's facts are asked for first.
    static const Facts facts = rSkill();
    return facts;
}

std::vector<std::string> ScanTool::Facts::lines(std::string_view subject) const {
    return lines(subject, true);
}

std::vector<std::string> ScanTool::Facts::lines(std::string_view subject, bool groupAsked) const {
    std::vector<std::string> taken;
    for (const auto& fact : all) {
        // A fact with onlyWhenItsGroupIsAsked passes only when groupAsked is true; the others pass
        // either way. The subject is matched exactly, case included, and an unknown one gives an
        // empty list, not nothingSelectedLine.
        if (fact.subject == subject && (groupAsked || !fact.onlyWhenItsGroupIsAsked)) {
            taken.push_back(fact.line());
        }
    }
    return taken;
}

// onCardNotice quotes the leads "stays:" and "warning:" to say which outline lines to report, so a
// changed lead must be changed there too.
std::string ScanTool::Texts::staysLine(std::string_view words) {
    return "stays: " + std::string(words);
}

std::string ScanTool::Texts::warningLine(std::string_view words) {
    return "warning: " + std::string(words);
}

std::string ScanTool::Texts::onCardNotice(const CleanupToolNames& names) {
    return "The scan finished, and its results are in the outline below. The user sees them only on Sparrowick's "
           "card, which appears when you call " +
           names.name(CapabilityID::cleanUp) +
           " with this scan_id and removes nothing until the user confirms on it. Before you call it, say in one or "
           "two sentences what the scan found for the user's request: the total and the names the outline gives "
           "(apps, accounts, devices, files), and what its \"stays:\" and \"warning:\" lines say, and that nothing "
           "is selected when it says so. The card shows each group's size and the selection, so say what is "
           "selected only when it differs from what was found. Never a path, and never a figure or name the outline "
           "does not hold. Then call it in the same reply to show them, and show no table or list of the results "
           "here.";
}

std::string ScanTool::Texts::browseStep(const CleanupToolNames& names) {
    return "To see what a row holds: " + names.name(CapabilityID::browseScan) +
           "(scan_id, node_id) with that row's node_id.";
}

std::string ScanTool::Texts::selectStep(const CleanupToolNames& names) {
    return "To change what is selected, when the user asks: " + names.name(CapabilityID::selectItems) +
           "(scan_id, select: [node_id], deselect: [node_id]).";
}

std::string ScanTool::Texts::cleanStep(const CleanupToolNames& names,
                                       const std::optional<std::string>& selectionVersion) {
    // Presence is tested, not content: with the value 7 the arguments read (scan_id,
    // selection_version: "7"), and without a value (scan_id). The value is inserted without
    // escaping.
    const auto version = selectionVersion ? ", selection_version: \"" + *selectionVersion + "\"" : std::string();
    return "To clean what is selected: " + names.name(CapabilityID::cleanUp) + "(scan_id" + version +
           ") when the user asks to clean; Ruvo asks the user before anything is removed.";
}

// The words "asked for above" point back to the sentences onCardNotice asks for, so this step
// makes sense only after that notice in the same result.
std::string ScanTool::Texts::cardStep(const CleanupToolNames& names) {
    return "To show Sparrowick's card, where the user reviews and confirms: first write the one or two sentences "
           "asked for above \u2014 with no word about the selection when everything found is selected, the card "
           "shows it \u2014 then call " +
           names.name(CapabilityID::cleanUp) + "(scan_id) in the same reply.";
}

std::string ScanTool::Texts::otherAppsLine(std::string_view group, std::string_view size, std::string_view rows) {
    return "Other apps in " + std::string(group) + " \u2014 " + std::string(size) + " in " + std::string(rows) +
           ", left out of this scan and never cleaned by it; a scan without apps covers them.";
}

const CapabilityParameter& ScanTool::permissionsAskedParameter() {
    static const auto parameter = CapabilityParameter::oneOfArray(
        Catalog::strings(Catalog::permissionNames),
        "Optional: the permissions the user was already asked about in this chat, after a permission_required result "
        "named them, whatever they answered. The call then runs without them and says what it skipped.");
    return parameter;
}

const CapabilityParameter& ScanTool::itemsParameter() {
    static const auto parameter =
        CapabilityParameter::oneOf(Catalog::strings(Catalog::itemsValues),
                                   "Optional: recommended \u2014 only what Sparrowick recommends removing; all (the "
                                   "default) \u2014 everything it found.");
    return parameter;
}

ToolHostVariant ScanTool::skillVariant(const ToolHostVariant& variant) {
    auto parameters = variant.inputSchema.parameters();
    const std::string items(Catalog::parameterItems);
    if (const auto found = parameters.find(items); found != parameters.end()) {
        // Only the description is replaced. The kind stays, so the values a scan accepts for items
        // don't change, and a scan without items doesn't gain it.
        found->second = CapabilityParameter(found->second.kind(), itemsParameter().summary());
    }
    // step counts from 1, while steps starts at 2, so a request with a single step has no valid
    // steps value and leaves the pair out. insert_or_assign lets both replace parameters that
    // already have these names.
    parameters.insert_or_assign(
        std::string(Catalog::parameterStep),
        CapabilityParameter(CapabilityParameter::Kind::Integer{CapabilityParameter::IntegerRange{1, Catalog::maxSteps}},
                            "Optional, with steps: which step of a request in steps this scan is."));
    parameters.insert_or_assign(
        std::string(Catalog::parameterSteps),
        CapabilityParameter(CapabilityParameter::Kind::Integer{CapabilityParameter::IntegerRange{2, Catalog::maxSteps}},
                            "Optional, with step: how many steps the request has."));
    // The required names are passed on unchanged, so step and steps stay optional.
    return variant.with(std::nullopt, CapabilitySchema(std::move(parameters), variant.inputSchema.required()));
}

} // namespace AgentAbilitiesCore

std::size_t
std::hash<AgentAbilitiesCore::ScanTool::Fact>::operator()(const AgentAbilitiesCore::ScanTool::Fact& fact) const {
    // Combines the same four fields that the defaulted == compares, so equal facts hash alike.
    return Platform::Foundation::BasicHasher<Platform::Foundation::TextEquality::exact>{}
        .combine(fact.subject)
        .combine(fact.kind)
        .combine(fact.words)
        .combine(fact.onlyWhenItsGroupIsAsked)
        .finalize();
}

std::size_t
std::hash<AgentAbilitiesCore::ScanTool::Facts>::operator()(const AgentAbilitiesCore::ScanTool::Facts& facts) const {
    return Platform::Foundation::BasicHasher<Platform::Foundation::TextEquality::exact>{}
        .combine(facts.all)
        .combine(facts.nothingSelectedLine)
        .finalize();
}
