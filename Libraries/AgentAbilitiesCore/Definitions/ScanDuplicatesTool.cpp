/*
 * Defines the skill host's scan for identical files and the sentences that go with its results.
 * The definition offers filters by age, by last scan and by folder, and the texts cover what those
 * filters lead to: no earlier scan to compare with, or duplicates that exist but were left out. In
 * the second case one text tells the model how to answer and another states the size of what was
 * left out.
 */
#include <AgentAbilitiesCore/Definitions/ScanDuplicatesTool.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/ScanToolSummaries.hpp>

namespace AgentAbilitiesCore {

namespace Catalog = SparrowickCapabilityCatalog;

const ToolDefinition& ScanDuplicatesTool::definition() {
    // The folder filters the result and does not narrow the scan: the whole home folder is still
    // read. With folder "Downloads", a file whose original lies in Documents and whose copy lies
    // in Downloads keeps its group, and just the Downloads copy is selected. The upper bound of
    // 3650 days is ten years of 365 days. Unlike the chat's Heap View scan, this one starts with
    // copies selected, which is why the summary says so and an items parameter is offered.
    static const ToolDefinition definition{
        CapabilityID::scanDuplicates,
        CapabilityEffect::scans,
        ResultSchemaV2::Kind::scan,
        true,
        ScanTool::skillVariant(
            {std::string("Scan the home folder for duplicates with Sparrowick's Heap View module: groups of "
                         "identical files, one original of each kept and the other copies selected. It checks many "
                         "files in the background. It can take minutes. Removed copies go to the Trash. ")
                 .append(ScanToolSummaries::skillTail),
             CapabilitySchema(
                 {
                     {std::string(Catalog::parameterCreatedWithinDays),
                      CapabilityParameter(
                          CapabilityParameter::Kind::Integer{CapabilityParameter::IntegerRange{1, 3650}},
                          "Optional: keep only groups with a copy created within this many days.")},
                     {std::string(Catalog::parameterSinceLastScan),
                      CapabilityParameter(CapabilityParameter::Kind::Boolean{},
                                          "Optional: true keeps only groups new since the last duplicates scan; with "
                                          "no earlier scan the scan answers unavailable.")},
                     {std::string(Catalog::parameterFolder),
                      CapabilityParameter::string(
                          "Optional: a folder in the home folder, as the user said it (\"Downloads\", "
                          "\"Pictures/2023\"). The home folder is scanned, and only the groups with a copy in that "
                          "folder are kept, with only the copies in it selected \u2014 the originals elsewhere stay. "
                          "The result says how much the duplicates in other folders hold. Not inside Library, nor in "
                          "iCloud Drive; a folder that does not exist answers unavailable.")},
                     {std::string(Catalog::parameterPermissionsAsked), ScanTool::permissionsAskedParameter()},
                     {std::string(Catalog::parameterItems), ScanTool::itemsParameter()},
                 },
                 {}),
             {},
             false}),
        std::nullopt,
        {ToolTrait::producesCardResults},
        {},
        ScanSpeed::slow()};
    return definition;
}

const std::vector<ScanTool::Fact>& ScanDuplicatesTool::Texts::facts() {
    // The key is a plain literal, spelled as the duplicates category is in the Heap View scan's
    // text, so a new spelling has to be made here too.
    static const std::vector<ScanTool::Fact> facts{
        ScanTool::Fact::stays("the original of each file", "duplicates", false),
    };
    return facts;
}

const std::string& ScanDuplicatesTool::Texts::noEarlierScanReason() {
    // The tool and parameter names are taken from CapabilityID and the catalog, so the advice
    // follows a rename. It points to created_within_days because that filter needs no earlier
    // scan.
    static const std::string reason = "No earlier duplicates scan to compare with, so new duplicates cannot be told "
                                      "apart yet. Offer a scan of the duplicates created in the last days instead: `" +
                                      CapabilityID::scanDuplicates.rawValue() + "` with `" +
                                      std::string(Catalog::parameterCreatedWithinDays) + "`.";
    return reason;
}

// Takes the names because clean_up may be called differently on each host. The text forbids
// cleaning with this scan_id, since the scan kept nothing that was asked for, and refers to the
// outline below for the size, so the outline has to follow it in the result.
std::string ScanDuplicatesTool::Texts::leftOutDuplicatesNotice(const CleanupToolNames& names) {
    return "The scan found none of the duplicates asked for, but left others out, in the outline below. Tell the "
           "user so in one short sentence and offer to show them, with the size the outline gives for them \u2014 no "
           "table, and never call " +
           names.name(CapabilityID::cleanUp) + " with this scan_id.";
}

// With title "Duplicates", size "2 GB", groups "14 groups", a total of "5 GB" and arguments
// "folder", it ends "; with them, all your duplicates come to 5 GB — a scan without folder covers
// them." The values go in as they are, so the caller formats sizes and counts beforehand.
std::string ScanDuplicatesTool::Texts::leftOutDuplicatesLine(std::string_view title, std::string_view size,
                                                             std::string_view groups,
                                                             const std::optional<std::string>& allDuplicates,
                                                             std::string_view arguments) {
    // Without a total the clause shrinks to "; ", and the sentence runs straight on to "a scan
    // without". An optional that holds an empty string still counts as a known total and would
    // leave a gap in the text.
    const auto middle =
        allDuplicates ? "; with them, all your duplicates come to " + *allDuplicates + " \u2014 " : std::string("; ");
    return std::string(title) + " \u2014 " + std::string(size) + " in " + std::string(groups) +
           ", left out of this scan and never cleaned by it" + middle + "a scan without " + std::string(arguments) +
           " covers them.";
}

} // namespace AgentAbilitiesCore
