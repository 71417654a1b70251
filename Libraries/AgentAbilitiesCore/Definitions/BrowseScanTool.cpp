/*
 * Describes browse_scan to the two hosts and builds the step sentences that accompany a level of a
 * scan. The definition joins one variant for the skill host and one for the chat; both need a
 * scan_id and take an optional node_id, but differ in their other parameters. The text functions
 * take the tool names from the caller, so one sentence serves either host's naming.
 */
#include <AgentAbilitiesCore/Definitions/BrowseScanTool.hpp>

#include <AgentAbilitiesCore/Catalog/CleanupSortKey.hpp>
#include <AgentAbilitiesCore/Catalog/CleanupSortOrder.hpp>
#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>

#include <array>
#include <vector>

namespace AgentAbilitiesCore {

namespace Catalog = SparrowickCapabilityCatalog;

namespace {

using Kind = CapabilityParameter::Kind;

// Turns an enum's list of cases into the strings a oneOf parameter accepts, in the order of the
// array. The sort and order parameters are built from it, so a case added to the catalog's array
// becomes an accepted value in the schema without an edit here.
template <typename E, std::size_t N> std::vector<std::string> rawValueList(const std::array<E, N>& cases) {
    std::vector<std::string> values;
    for (const auto value : cases) {
        values.emplace_back(Platform::Foundation::rawValue(value));
    }
    return values;
}

// The skill host's variant has as_table, which chooses between a table to answer from and a card
// for the user. It has no filter, sorting or paging, so a caller there reads a level as it comes.
ToolHostVariant skillVariant() {
    const ToolHostVariant shared{
        "Read-only: one level of a scan result, like one column of Sparrowick's Data Manager \u2014 without node_id "
        "every category; with a row's node_id what that category, group or item holds: names, sizes, item counts and "
        "what is selected, never paths \u2014 with the breadcrumb's node_ids to go back up. The scan stays as it is.",
        CapabilitySchema(
            {
                {std::string(Catalog::parameterScanID), CapabilityParameter::string("The scan_id of a scan result.")},
                {std::string(Catalog::parameterNodeID),
                 CapabilityParameter::string("Optional: the node_id of a row or breadcrumb level from a scan or "
                                             "browse_scan result of that scan. Omit it for all categories.")},
                {std::string(Catalog::parameterAsTable),
                 CapabilityParameter(Kind::Boolean{},
                                     "Optional: true when the user asks a question about this level (\"what is in "
                                     "System Junk?\"): the result gives a table to answer with, and Ruvo shows no "
                                     "card. Omit it when the user wants to see the level.")},
            },
            {std::string(Catalog::parameterScanID)}),
        {},
        false};
    // The note is added to a finished variant, so the summary above is written without it and the
    // note stays last.
    return shared.withReadOnlyNoteAtEnd();
}

// The chat's variant can narrow, sort and page a level, and has no as_table. Ranges and the
// default limit come from the catalog, so the limit's description quotes the same constant that is
// declared there. The closing true is answersFailuresAsData, which is false for the skill host.
ToolHostVariant chatVariant() {
    return {
        "Read one level of a stored scan, like one column of Sparrowick's Data Manager: without node_id the scan's "
        "categories, with a row's node_id what that row holds, the rows a scan counts in its not_listed too. "
        "Changes nothing. "
        "filter and view choose which rows are shown and counted: a row is listed when it holds leaves in both, sized "
        "and counted over them. "
        "sort and order set the order, offset and limit the page. "
        "The node_ids here are what select_items takes in rows and under. "
        "The user sees what will be removed on Sparrowick's card, which clean_up shows: read levels for yourself and "
        "to answer the user's questions, never to list rows in place of the card.",
        CapabilitySchema(
            {
                {std::string(Catalog::parameterScanID),
                 CapabilityParameter::string("The scan_id of a stored scan, exactly as a scan result, stored_scans or "
                                             "other_scans gives it.")},
                {std::string(Catalog::parameterNodeID),
                 CapabilityParameter::string("Optional: the node_id of a row from a result of this scan, whose rows to "
                                             "read. Without it, the scan's categories.")},
                {std::string(Catalog::parameterFilter), Catalog::filterParameter()},
                {std::string(Catalog::parameterView), Catalog::viewParameter()},
                {std::string(Catalog::parameterSort),
                 CapabilityParameter::oneOf(
                     rawValueList(allCleanupSortKeys),
                     "Optional: what the rows sort by, as the scan's module sorts them; only a key the scan's tree "
                     "has. Without it, the module's order. For the largest, read the level sorted by size before "
                     "clean_up: Review then opens sorted the same way.")},
                {std::string(Catalog::parameterOrder),
                 CapabilityParameter::oneOf(rawValueList(allCleanupSortOrders),
                                            "Optional: the direction of sort; without it, descending for size, date "
                                            "and last_opened, ascending for name.")},
                {std::string(Catalog::parameterOffset),
                 CapabilityParameter(Kind::Integer{Catalog::offsetRange},
                                     "Optional: how many rows of the level to pass over; 0 without it.")},
                {std::string(Catalog::parameterLimit),
                 CapabilityParameter(Kind::Integer{Catalog::limitRange}, "Optional: how many rows to list; " +
                                                                             std::to_string(Catalog::defaultLimit) +
                                                                             " without it.")},
            },
            {std::string(Catalog::parameterScanID)}),
        {},
        true};
}

} // namespace

const ToolDefinition& BrowseScanTool::definition() {
    // The values are positional and must keep the order of ToolDefinition's fields: id, effect,
    // resultKind, isEnabled, rSkill, chat, traits, replaces, speed. The two variants have the same
    // type, so swapping them would compile and give each host the other's schema. The two empty
    // braces are traits and replaces.
    static const ToolDefinition definition{CapabilityID::browseScan,
                                           CapabilityEffect::readOnly,
                                           ResultSchemaV2::Kind::level,
                                           true,
                                           skillVariant(),
                                           chatVariant(),
                                           {},
                                           {},
                                           ScanSpeed::quick()};
    return definition;
}

// Names the clean_up tool just to rule it out: such a scan has nothing selected, so there is
// nothing to clean with its scan_id.
std::string BrowseScanTool::Texts::lookOnlyLevelNotice(const CleanupToolNames& names) {
    return "This is one level of a scan that only looks at the apps, in the outline below, for you to answer from: "
           "say in a sentence or two what it holds, with the sizes the outline gives, never as a table or a list. "
           "Nothing in it is selected, and you never call " +
           names.name(CapabilityID::cleanUp) + " with this scan_id.";
}

std::string BrowseScanTool::Texts::lookInsideStep(const CleanupToolNames& names) {
    return "To look inside a row: " + names.name(CapabilityID::browseScan) +
           "(scan_id, node_id) with that row's node_id.";
}

// The node_id is shown inside brackets because select and deselect take a list, even for a single
// row.
std::string BrowseScanTool::Texts::selectRowStep(const CleanupToolNames& names) {
    return "To select or deselect a row, when the user asks: " + names.name(CapabilityID::selectItems) +
           "(scan_id, select or deselect: [node_id]) with that row's node_id.";
}

// Builds the sentence that leads back up from a level. With browse_scan as the name and one level,
// "System Junk (node_id a1)", it reads: To go back: browse_scan(scan_id) with the node_id of a
// level above — System Junk (node_id a1) — or without node_id for all categories.
std::string BrowseScanTool::Texts::backStep(const CleanupToolNames& names, std::span<const std::string> above) {
    std::string levels;
    // With no level above, levels stays empty and the sentence offers just the call without
    // node_id. The opening words, the list and the closing "or" must stay together under this
    // test, or the sentence would offer a choice with nothing in it.
    if (!above.empty()) {
        levels = "with the node_id of a level above \u2014 ";
        for (std::size_t index = 0; index < above.size(); ++index) {
            // The separator goes before each entry but the first, so two levels read "A, B" with
            // no comma at the end.
            levels.append(index == 0 ? "" : ", ").append(above[index]);
        }
        levels.append(" \u2014 or ");
    }
    return "To go back: " + names.name(CapabilityID::browseScan) + "(scan_id) " + levels +
           "without node_id for all categories.";
}

} // namespace AgentAbilitiesCore
