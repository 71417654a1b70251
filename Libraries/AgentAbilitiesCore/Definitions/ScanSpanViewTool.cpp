/*
 * Describes the chat's background Span View scan: its summary, its optional inputs and its traits,
 * held in one definition object. summary() is written around a catalog limit and runs once, when
 * definition() is first called; later calls return the same object. There is no skill-host
 * variant, so the schema takes the shared permissions_asked parameter from ScanTool but not the
 * step and steps pair.
 */
#include <AgentAbilitiesCore/Definitions/ScanSpanViewTool.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/ScanTool.hpp>

#include <string>

namespace AgentAbilitiesCore {

namespace Catalog = SparrowickCapabilityCatalog;

namespace {

// Returns a string built at run time, not a constant, because the folder limit has to be converted
// to text. The number comes from Catalog::maxSpanViewFolders, so a change of the limit there also
// changes the wording here.
std::string summary() {
    // The number is spliced between two literals: the first must end with a space and the second
    // starts with the full stop, which reads "the largest N. Nothing is ticked".
    return "Scan with Sparrowick's Span View, in the background: one folder \u2014 everything in it with its size, "
           "the largest first \u2014 or folders of the Folder Intelligence index, each one item under the root. Use "
           "it when the user wants to see what takes the space in a folder, or a kind of folder (rarely changed, "
           "caches, videos, an app's data\u2026), in Span View. Give folder, or folder_ids and/or the filter: "
           "folder_ids alone are those folders; the filter picks the indexed folders that match all of it, inside "
           "folder_ids when given, the largest " +
           std::to_string(Catalog::maxSpanViewFolders) +
           ". Nothing is ticked: the user picks in the card's Review, which shows them in Span View. Removed items "
           "are deleted permanently, not moved to the Trash. Removes nothing. Returns the categories and groups as "
           "the Data Manager shows them, with sizes, what is ticked (\u2611 all, \u25D0 part, \u2610 nothing), a "
           "node_id per row and a scan_id; a newer scan replaces the previous one. Next: browse_scan, select_items, "
           "clean_up.";
}

} // namespace

// The schema requires no parameter, since a call may start from folder, from folder_ids or from
// the filter alone. What may be combined is told only in words: folder stands by itself, while
// folder_ids with the filter limits where the filter looks.
const ToolDefinition& ScanSpanViewTool::definition() {
    // The catalog supplies the allowed kinds, but their explanations are written out here, so a
    // kind added to Catalog::spanViewKinds needs a phrase in this text too. The id list needs at
    // least one entry and has its own limit, maxSpanViewFolderIDs, apart from the folder limit in
    // the summary. Both day filters start at 1, so 0 can't mean "no filter"; the parameter is left
    // out instead.
    static const ToolDefinition definition{
        CapabilityID::scanSpanView,
        CapabilityEffect::scans,
        ResultSchemaV2::Kind::scan,
        true,
        std::nullopt,
        ToolHostVariant{
            summary(),
            CapabilitySchema(
                {
                    {std::string(Catalog::parameterFolder),
                     CapabilityParameter::string("One folder, as the user said it or as a card gave it: "
                                                 "\"Downloads\", \"~/Library/Developer\", \"Documents/Projects\". Not "
                                                 "with folder_ids or the filter.")},
                    {std::string(Catalog::parameterFolderIDs),
                     CapabilityParameter::stringArray(1, Catalog::maxSpanViewFolderIDs,
                                                      "Folder ids from earlier Folder Intelligence results: those "
                                                      "folders, or with the filter where it looks.")},
                    {std::string(Catalog::parameterKind),
                     CapabilityParameter::oneOf(
                         Catalog::strings(Catalog::spanViewKinds),
                         "Filter: the folder's kind \u2014 cleanup_churn (caches, temporary files), config_store (app "
                         "settings and data), dormant_store (rarely changed), hot_workspace (actively worked in), "
                         "large_store (large stores of files), warm_regular (regularly used).")},
                    {std::string(Catalog::parameterFileType),
                     CapabilityParameter::oneOf(Catalog::strings(Catalog::spanViewFileTypes),
                                                "Filter: the type most of the folder's files are.")},
                    {std::string(Catalog::parameterOwner),
                     CapabilityParameter::string(
                         "Filter: who owns the folder \u2014 an app's name, removed_apps or macos.")},
                    {std::string(Catalog::parameterQuietForDays),
                     CapabilityParameter(CapabilityParameter::Kind::Integer{CapabilityParameter::IntegerRange{1, 3650}},
                                         "Filter: only folders expected to stay untouched at least this many days.")},
                    {std::string(Catalog::parameterActiveWithinDays),
                     CapabilityParameter(CapabilityParameter::Kind::Integer{CapabilityParameter::IntegerRange{1, 90}},
                                         "Filter: only folders with files written or deleted within this many days.")},
                    {std::string(Catalog::parameterTitle),
                     CapabilityParameter::string("With folder_ids or the filter: what they are, a few words, for the "
                                                 "card and Span View's title \u2014 \"Rarely changed\", \"An app's "
                                                 "data\", \"Old videos\".")},
                    {std::string(Catalog::parameterPermissionsAsked), ScanTool::permissionsAskedParameter()},
                },
                {}),
            {},
            false},
        {ToolTrait::producesCardResults},
        {},
        ScanSpeed::quick()};
    return definition;
}

} // namespace AgentAbilitiesCore
