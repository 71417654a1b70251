/*
 * Defines the skill host's junk scan together with the facts, notes and refusal reasons that go
 * with it. The categories, groups and apps parameters depend on each other: groups have to belong
 * to the categories given, and apps go with certain groups. The definition explains these rules to
 * the model beforehand, and the reason texts say which one an argument broke. The texts are plain
 * builders that check nothing, so the caller decides when each applies.
 */
#include <AgentAbilitiesCore/Definitions/ScanJunkTool.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/ScanToolSummaries.hpp>

namespace AgentAbilitiesCore {

namespace Catalog = SparrowickCapabilityCatalog;

namespace {

// The group names are read from the catalog, so the summary keeps naming the groups that take apps
// when that list changes.
std::string appsSummary() {
    std::string taking;
    for (const auto group : Catalog::junkGroupsTakingApps) {
        // The separator goes before each group but the first, which finds the string still empty:
        // two groups a and b give "a, b", with no comma at the end.
        taking.append(taking.empty() ? "" : ", ").append(group);
    }
    return "Optional, with groups " + taking +
           " only: keep only these apps or AI tools, each named as the user said it (\"Slack\", \"Final Cut Pro\", "
           "\"Claude Code\") or by bundle id. The groups' other apps are scanned but left out, and the result says "
           "how much they hold.";
}

} // namespace

const ToolDefinition& ScanJunkTool::definition() {
    // local_models is described apart from the other groups because it is never selected for the
    // user; pickedGroupReason and localModelsNote carry the same rule into refusals and results.
    // Categories and groups take their values from the same catalog lists as the chat's
    // scan_cleanup, so a change there reaches both tools.
    static const ToolDefinition definition{
        CapabilityID::scanJunk,
        CapabilityEffect::scans,
        ResultSchemaV2::Kind::scan,
        true,
        ScanTool::skillVariant(
            {std::string("Scan for junk with Sparrowick's Junk Cleanup: system_junk, ai_clutter, mail_attachments "
                         "and trash_bins, all by default. system_junk is caches, logs, language files, Xcode "
                         "junk\u2026; ai_clutter is caches, logs and leftovers of AI tools; mail_attachments are the "
                         "local copies Mail downloaded; trash_bins is every disk's Trash, Mail's too. It scans in the "
                         "background. ")
                 .append(ScanToolSummaries::skillTail),
             CapabilitySchema(
                 {
                     {std::string(Catalog::parameterCategories),
                      CapabilityParameter::oneOfArray(
                          Catalog::strings(Catalog::junkCategories()),
                          "Optional: the junk categories to scan; omit it to scan all four.")},
                     {std::string(Catalog::parameterGroups),
                      CapabilityParameter::oneOfArray(
                          Catalog::strings(Catalog::junkGroups),
                          "Optional: only these groups of the categories, as Sparrowick Settings \u203A Scanning "
                          "lists them (\"caches\" = user_caches and system_caches); omit it to scan every group. "
                          "local_models (downloaded AI models) is never selected for the user: scan it alone, and "
                          "select a model only when the user asks.")},
                     {std::string(Catalog::parameterApps),
                      CapabilityParameter::stringArray(1, Catalog::appsLimit, appsSummary())},
                     {std::string(Catalog::parameterPermissionsAsked), ScanTool::permissionsAskedParameter()},
                     {std::string(Catalog::parameterItems), ScanTool::itemsParameter()},
                 },
                 {}),
             {},
             false}),
        std::nullopt,
        {ToolTrait::producesCardResults},
        {},
        ScanSpeed::quick()};
    return definition;
}

const std::vector<ScanTool::Fact>& ScanJunkTool::Texts::facts() {
    // Each fact is tied to a group by a literal key, which has to follow the group's spelling in
    // the catalog. trash_bins gets a warning and not a "stays" fact, because emptying the Trash
    // leaves nothing to restore. Groups such as user_caches have no entry, so a lookup by group
    // has to allow for none.
    static const std::vector<ScanTool::Fact> facts{
        ScanTool::Fact::stays("English and the languages your Mac uses", "language_files", false),
        ScanTool::Fact::stays("archives, device support files and module caches", "xcode_junk", true),
        ScanTool::Fact::stays("the latest backup of each device", "ios_backups", false),
        ScanTool::Fact::stays("the main versions of each document (the first and the latest version of each "
                              "document, and versions saved four or more hours apart)",
                              "document_versions", false),
        ScanTool::Fact::stays("the originals on your mail server", "mail_attachments", false),
        ScanTool::Fact::warning("once emptied, these files can't be restored", "trash_bins"),
        ScanTool::Fact::stays("your chats and settings", "ai_junk_files", false),
    };
    return facts;
}

const std::string& ScanJunkTool::Texts::localModelsNote() {
    // The warning is quoted word for word from localModelsWarning and brings its own full stop, so
    // just the closing quotation mark is added after it.
    static const std::string note =
        "Local models are selected. Before the clean, give the user Sparrowick's warning as it is: \"" +
        std::string(localModelsWarning) + "\"";
    return note;
}

// The number is written without grouping and a full stop follows it: 12 gives "Parts found: 12."
// and zero is printed like any other count.
std::string ScanJunkTool::Texts::partsFoundLine(std::int64_t count) {
    return std::string(partsFoundLabel) + " " + std::to_string(count) + ".";
}

std::string ScanJunkTool::Texts::appWithNothingThere(std::string_view name) {
    return std::string(name) +
           " \u2014 on this Mac, with nothing in the scanned groups: say it has nothing there; there is no card for "
           "it.";
}

// For example, trash_bins requested with categories holding system_junk alone. Leaving categories
// out resolves it, because the groups then bring their own.
std::string ScanJunkTool::Texts::groupOutsideCategoriesReason(std::string_view group) {
    return std::string(group) + " is not in the requested categories; omit categories to scan the groups' own";
}

// Offers two ways out: scanning the group alone, or passing items all, which makes the selection
// the user's explicit choice.
std::string ScanJunkTool::Texts::pickedGroupReason(std::string_view group) {
    return std::string(group) + " is picked by the user, never recommended; scan it alone, or pass items all";
}

// For apps passed without groups. The joined list comes from the caller, so its separator is the
// caller's choice too.
std::string ScanJunkTool::Texts::appsNeedGroupsReason(std::string_view taking) {
    return "needs groups: one or more of " + std::string(taking);
}

// For apps passed with a group that cannot be narrowed to single apps; it names that group first
// and then the ones that can.
std::string ScanJunkTool::Texts::groupWithoutRowsPerAppReason(std::string_view group, std::string_view taking) {
    return std::string(group) + " has no rows per app; apps go with " + std::string(taking);
}

} // namespace AgentAbilitiesCore
