/*
 * Describes clean_up to the two hosts and builds the lines a clean's result is made of: the space
 * left, the next cleanup to suggest, and why files stayed. The skill host guards a clean with a
 * selection_version, while the chat relies on a card the user confirms, so the two variants differ
 * in parameters as well as wording. Suggestions come from a table indexed by the AfterCleanOffer
 * value, so the enum, the list of offers and the table must keep the same order.
 */
#include <AgentAbilitiesCore/Definitions/CleanUpTool.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/ScanTool.hpp>

namespace AgentAbilitiesCore {

namespace Catalog = SparrowickCapabilityCatalog;

namespace {

using Kind = CapabilityParameter::Kind;

// The wording of one suggestion. The views point at string literals, which live as long as the
// program. The table below takes its length from allAfterCleanOffers: too many rows don't compile,
// but a row left out does, and leaves the last offer with an empty text. A new offer therefore
// needs a place in the enum, the list and the table at the same position.
struct OfferWording {
    std::string_view text;
    /// The offer is the rest of what the same scan found, so its size is shown.
    bool showsSize;
};

/// One row per offer, in declaration order.
constexpr std::array<OfferWording, CleanUpTool::allAfterCleanOffers.size()> offerWordings{{
    {"the same group for the other apps", true},
    {"the caches, logs and leftovers of AI tools", false},
    {"the rest of Junk Cleanup (system junk, AI clutter and Mail attachments)", false},
    {"the rest of Junk Cleanup (system junk, AI clutter and the Trash)", false},
    {"the rest of its category", false},
    {"the rest of Junk Cleanup", false},
    {"the leftovers of removed apps and old installers", false},
    {"duplicates", false},
    {"unused apps", false},
    {"the leftovers of the other removed apps", true},
    {"old installers", false},
    {"the other installers", true},
    {"the leftovers of removed apps", false},
    {"duplicates", false},
    {"the duplicates in other folders", true},
    {"a scan of all of Junk Cleanup", false},
    {"unused apps", false},
    {"the leftovers of apps already removed", false},
    {"none", false},
}};

// Removal starts from this call, with Ruvo asking the user first. The optional selection_version
// ties the clean to the selection the user saw: if the current version differs, nothing is removed
// and the answer is selection_changed.
ToolHostVariant skillVariant() {
    return {"Remove what is selected in a scan result with Sparrowick's own cleaners: delete junk, uninstall apps, "
            "install app updates. Ruvo asks the user before anything is removed. Returns what each category freed "
            "and what stayed; cancelled when the user declined. A scan is cleaned once; scan again for another "
            "cleanup.",
            CapabilitySchema(
                {
                    {std::string(Catalog::parameterScanID),
                     CapabilityParameter::string("The scan_id of the scan result to clean.")},
                    {std::string(Catalog::parameterSelectionVersion),
                     CapabilityParameter::string(
                         "Optional: the selection_version of the latest result of this scan, the selection the user "
                         "saw. With another current version nothing is removed and the call answers "
                         "selection_changed with the current scan.")},
                    {std::string(Catalog::parameterPermissionsAsked), ScanTool::permissionsAskedParameter()},
                },
                {std::string(Catalog::parameterScanID)}),
            {},
            false};
}

// Here the call shows a card and the user's confirmation on it starts the removal, so there is no
// selection_version. The filter and view affect which rows the card shows, while confirming
// removes everything ticked, including ticked rows outside them. Failures are answered as data,
// unlike in the skill variant.
ToolHostVariant chatVariant() {
    return {"Show Sparrowick's card for a stored scan: it lists every ticked row, wherever it is, and the rows "
            "filter and view show. "
            "Nothing is removed until the user confirms on the card, which removes everything ticked. "
            "Called again for the same scan, it shows a new card with the selection as it is then. "
            "Returns the status \u2014 cleaned, partly_cleaned, not_cleaned, stopped, cancelled or replaced \u2014 "
            "with what was freed, the rows removed and left, why rows stayed, how they are removed, what the scan "
            "keeps and the other stored scans. "
            "A scan past its cleanable_until answers scan_expired: scan again with the same arguments.",
            CapabilitySchema(
                {
                    {std::string(Catalog::parameterScanID),
                     CapabilityParameter::string("The scan_id of a stored scan, exactly as a scan result, "
                                                 "stored_scans or other_scans gives it.")},
                    {std::string(Catalog::parameterFilter), Catalog::filterParameter()},
                    {std::string(Catalog::parameterView), Catalog::viewParameter()},
                    {std::string(Catalog::parameterPermissionsAsked), ScanTool::permissionsAskedParameter()},
                    {std::string(Catalog::parameterGuidedStep),
                     CapabilityParameter(Kind::Boolean{}, "Optional: true while running a step of a Guided cleanup. "
                                                          "A skipped step's card then stays, reading Skipped.")},
                },
                {std::string(Catalog::parameterScanID)}),
            {},
            true};
}

} // namespace

const ToolDefinition& CleanUpTool::definition() {
    // Marked destructive, unlike the read-only browse_scan. The card trait sits on the definition,
    // outside the two variants, whose own traits are empty.
    static const ToolDefinition definition{CapabilityID::cleanUp,
                                           CapabilityEffect::destructive,
                                           ResultSchemaV2::Kind::clean,
                                           true,
                                           skillVariant(),
                                           chatVariant(),
                                           {ToolTrait::showsConfirmationCard},
                                           {},
                                           ScanSpeed::quick()};
    return definition;
}

std::string CleanUpTool::Texts::freeSpaceLine(const DiskSpace& diskSpace) {
    return std::string(freeSpaceLabel) + " " + diskSpace.sentence();
}

// Gives "Next cleanup Sparrowick suggests: the same group for the other apps (1.2 GB)." for
// sameGroupForOtherApps with the size "1.2 GB". For duplicates the same size is ignored and the
// line ends "duplicates."; for nothing it ends "none."
std::string CleanUpTool::Texts::nextCleanupLine(AfterCleanOffer offer, const std::optional<std::string>& size) {
    // The enum has no explicit values, so its cases count from 0 and serve as row numbers:
    // oldInstallers is 10, the eleventh row.
    const auto& wording = offerWordings[static_cast<std::size_t>(offer)];
    std::string line = std::string(nextCleanupLabel) + " " + std::string(wording.text);
    // Both tests are needed: the first keeps a size off offers that go beyond the same scan, the
    // second avoids reading an empty optional.
    if (wording.showsSize && size) {
        line.append(" (").append(*size).append(")");
    }
    return line + ".";
}

// The names are inserted as given, so the caller joins them first and should have at least one; an
// empty list would leave nothing after the colon.
std::string CleanUpTool::Texts::appsOpenReason(std::string_view apps) {
    return "Apps that did not quit, so the files they use stayed: " + std::string(apps) +
           ". Say each is open \u2014 quit it, then scan again.";
}

// The host decides how allow_helper is named in the text. The call it points to answers with the
// rules for continuing once the helper is allowed, so this reason stops at getting the user's
// agreement.
std::string CleanUpTool::Texts::helperNotAllowedReason(ToolHost host) {
    return "Sparrowick's helper, which removes protected files, is not allowed: offer once in this chat to open "
           "Sparrowick to allow it, and call " +
           toolNames(host).name(CapabilityID::allowHelper) +
           " only after the user agrees, or again when they ask. When the user says it is done, follow the helper "
           "rule of the Sparrowick skill.";
}

// The app to name is passed in, because the one that needs Full Disk Access may not be Sparrowick
// itself.
std::string CleanUpTool::Texts::noPermissionReason(std::string_view fullDiskAccessApp) {
    return "macOS did not let Sparrowick remove them: say " + std::string(fullDiskAccessApp) +
           " needs Full Disk Access in System Settings \u203A Privacy & Security, then scan again.";
}

std::string CleanUpTool::Texts::disksNotConnectedReason(std::string_view disks) {
    return "Disks not connected: " + std::string(disks) + ". Say to connect them, then scan again.";
}

// Writes out the complete next call, for example clean_up(scan_id: "s1", selection_version: "v2").
// The version must be that of the selection now being described to the user: if the selection
// changes again before they agree, the versions no longer match and nothing is removed.
std::string CleanUpTool::Texts::selectionChangedRule(std::string_view scanID, std::string_view selectionVersion) {
    return "Say in one or two sentences what is selected now, with its size, and ask the user whether to clean it. "
           "When the user agrees, call " +
           CapabilityID::cleanUp.rawValue() + "(scan_id: \"" + std::string(scanID) + "\", selection_version: \"" +
           std::string(selectionVersion) + "\").";
}

} // namespace AgentAbilitiesCore
