/*
 * Builds the chat's definition of the Cleanup module's scan: the text that explains it, the
 * categories and groups that may be passed, and the traits of its result. The text describes a
 * flow in steps: the scan stores what it found with nothing ticked, items are then ticked as
 * SelectionPolicy words it, and clean_up removes them once the user confirms on the card. The
 * accepted values come from the catalog, while their explanations are written out here.
 */
#include <AgentAbilitiesCore/Definitions/ScanCleanupTool.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/ScanTool.hpp>
#include <AgentAbilitiesCore/Definitions/SelectionPolicy.hpp>

namespace AgentAbilitiesCore {

namespace Catalog = SparrowickCapabilityCatalog;

// The first call builds the object, once even when several threads arrive together, and the
// reference stays valid until static objects are destroyed at exit.
const ToolDefinition& ScanCleanupTool::definition() {
    // A category or group added to the catalog enters the accepted values by itself, but the
    // prose, such as "all four" and the groups listed under each category, has to be edited by
    // hand. The two lists are passed separately, so the rule that ties them stands in the groups
    // text: user_logs goes with system_junk, not with trash_bins. The howTicked text sits between
    // a literal that ends in a space and one that begins with a space, so it needs none of its own
    // at either end.
    static const ToolDefinition definition{
        CapabilityID::scanCleanup,
        CapabilityEffect::scans,
        ResultSchemaV2::Kind::scan,
        true,
        std::nullopt,
        ToolHostVariant{
            std::string("Scan with Sparrowick's Cleanup module, in the background: system junk, AI clutter, Mail "
                        "attachments and Trash bins, or only the categories or groups given. Removes nothing and "
                        "ticks nothing. Returns a stored scan: its scan_id and what was found. ") +
                SelectionPolicy::Texts::howTicked(CleanupTreeKind::junk) +
                " Only clean_up, after the user confirms on Sparrowick's card, removes the ticked items. A new "
                "Cleanup scan replaces the stored one.",
            CapabilitySchema(
                {
                    {std::string(Catalog::parameterCategories),
                     CapabilityParameter::oneOfArray(
                         Catalog::strings(Catalog::junkCategories()),
                         "Optional: the categories to scan; without it all four. system_junk: caches, logs, language "
                         "files, Xcode junk, device backups, document versions and other files macOS and apps leave "
                         "behind; ai_clutter: caches, logs, temporary files and old versions of AI tools, and the "
                         "models they downloaded; mail_attachments: local copies of attachments Mail downloaded; "
                         "trash_bins: every disk's Trash, Mail's too.")},
                    {std::string(Catalog::parameterGroups),
                     CapabilityParameter::oneOfArray(
                         Catalog::strings(Catalog::junkGroups),
                         "Optional: only these groups' scanners run, as Sparrowick Settings \u203A Scanning switches "
                         "them; without it every group of the categories, and with categories each group must be one "
                         "of theirs. system_junk: user_caches and system_caches (caches), user_logs and system_logs, "
                         "language_files, universal_binaries (app code for the other processor type), xcode_junk "
                         "(derived data, device support, simulators, archives, device logs), ios_backups, "
                         "document_versions, broken_login_items, broken_preferences, deleted_users (home folders of "
                         "removed accounts). mail_attachments. trash_bins (every bin). ai_clutter: ai_junk_files "
                         "(caches, logs, temporary files and old versions of AI tools, one row per tool), "
                         "local_models (downloaded AI models).")},
                    {std::string(Catalog::parameterPermissionsAsked), ScanTool::permissionsAskedParameter()},
                },
                {}),
            {ToolTrait::startsWithNothingTicked},
            true},
        {ToolTrait::producesCardResults},
        {CapabilityID::scanJunk},
        ScanSpeed::quick()};
    return definition;
}

} // namespace AgentAbilitiesCore
