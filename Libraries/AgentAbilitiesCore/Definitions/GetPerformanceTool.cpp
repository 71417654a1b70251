/*
 * Defines the Performance list tool for the skill host and builds two of its answer sentences.
 * performanceSkillVariant assembles the parameters, the schema and the summary; definition runs it
 * once, on the first call, and keeps the result. The sentence builders work apart from that and
 * return a new string on each call.
 */
#include <AgentAbilitiesCore/Definitions/GetPerformanceTool.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/PerformanceToolParameters.hpp>

namespace AgentAbilitiesCore {

namespace Catalog = SparrowickCapabilityCatalog;

namespace {

// Joins the parts with a comma and a space: "a" and "b" give "a, b". An empty span gives an empty
// string.
std::string joinedParts(std::span<const std::string> parts) {
    std::string text;
    for (const auto& part : parts) {
        // The separator depends on whether any text has been written yet, so none stands before
        // the first part.
        text.append(text.empty() ? "" : ", ").append(part);
    }
    return text;
}

// Limits such as the query length and the item count come from the catalog.
ToolHostVariant performanceSkillVariant() {
    const auto query = "Optional: an app or item name as the user said it, 1 to " +
                       std::to_string(Catalog::maxQueryLength) +
                       " characters. Only the items that match are listed, and they start selected; the maintenance "
                       "tasks are never narrowed.";
    // Not const, because the map is moved into the schema below. Select and deselect each need at
    // least one entry when given, and their texts fix the order: select is applied first, then
    // deselect.
    CapabilitySchema::Parameters parameters{
        {std::string(Catalog::parameterScope),
         CapabilityParameter::oneOf(Catalog::strings(Catalog::performanceScopes()),
                                    "Which list to read: one of the three, or all of them together.")},
        {std::string(Catalog::parameterQuery), CapabilityParameter::string(query)},
        {std::string(Catalog::parameterAsTable),
         CapabilityParameter(CapabilityParameter::Kind::Boolean{},
                             "Optional: true when the user asks a question about the list or about one item: the "
                             "result gives lines to answer with, and Ruvo shows no card.")},
        {std::string(Catalog::parameterListID),
         CapabilityParameter::string("Optional: the list_id of a list Ruvo shows as a card, 1 to 64 letters, digits, "
                                     "dots, dashes or underscores. Pass the scope, query, step and steps its result "
                                     "states with it.")},
        {std::string(Catalog::parameterSelect),
         CapabilityParameter::stringArray(1, Catalog::maxPerformanceItems,
                                          "Optional: task keys or item ids of the listed rows to select, on top of "
                                          "the list's selection.")},
        {std::string(Catalog::parameterDeselect),
         CapabilityParameter::stringArray(
             1, Catalog::maxPerformanceItems,
             "Optional: task keys or item ids of the listed rows to deselect, after select.")},
    };
    // The map is moved from here on and must not be read again. Scope is the one required name;
    // the other parameters declared above may be left out.
    const ToolHostVariant shared{
        "Read-only: the Performance lists of this Mac \u2014 the maintenance tasks, the login items and the "
        "background items, as Sparrowick's Performance module shows them: each row's id, name, what it needs and "
        "whether it is selected; never a path. scope picks the list, query narrows the items to one app or item, and "
        "list_id with select or deselect changes the selection of a list Ruvo shows as a card.",
        CapabilitySchema(PerformanceToolParameters::withStepPair(std::move(parameters)),
                         {std::string(Catalog::parameterScope)}),
        {},
        false};
    // The summary is written with its read-only note in front; the skill host gets the variant
    // with the note at the end.
    return shared.withReadOnlyNoteAtEnd();
}

} // namespace

const ToolDefinition& GetPerformanceTool::definition() {
    // The values are matched by position: the skill variant comes first, then the chat variant,
    // which is empty. Swapping these two would still compile but would offer the tool to the other
    // host.
    static const ToolDefinition definition{CapabilityID::getPerformance,
                                           CapabilityEffect::readOnly,
                                           ResultSchemaV2::Kind::performance,
                                           true,
                                           performanceSkillVariant(),
                                           std::nullopt,
                                           {},
                                           {},
                                           ScanSpeed::quick()};
    return definition;
}

// For "foo" and "login items" the result is "Nothing matches foo among the login items." The
// section therefore has to read well after "the".
std::string GetPerformanceTool::Texts::nothingMatches(std::string_view query, std::string_view section) {
    return std::string(nothingMatchesLead) + " " + std::string(query) + " among the " + std::string(section) + ".";
}

// Meant for at least one id; with none, nothing would stand between the colon and the full stop.
std::string GetPerformanceTool::Texts::ignoredIDs(std::span<const std::string> ids) {
    return "Ignored, cannot be selected in this list: " + joinedParts(ids) + ".";
}

} // namespace AgentAbilitiesCore
