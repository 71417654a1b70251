/*
 * Checks the texts shown for tool calls: the title of a tool, the line describing its progress,
 * and the helpers that clean names and choose subjects. A table is built from the in-app chat
 * catalog, a server name and a locale, and is then asked about full tool names or bare
 * capabilities. Expected wording is looked up by key, so most rows check which text is chosen and
 * not how it is phrased. The static helpers are also tested without a table, since the lines
 * depend on their results for empty, unknown and non-text input.
 */
#include "Support/ModuleTexts.hpp"

#include <RuvoModule/Cards/ToolDisplayNameTable.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesMCP/CapabilityMCPProjection.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace RuvoModule;
using AgentAbilitiesCore::CapabilityID;
using Platform::Foundation::Locale;
using RuvoDomain::ToolParameters;
using RuvoDomain::ToolParameterValue;
using LineState = ToolDisplayNameTable::LineState;
using TestSupport::text;
using TestSupport::value;
using Names = std::vector<std::string>;

// Tool names arrive as this prefix followed by the capability's identifier. It is built from the
// server name here, and the first test pins the literal result that later tests spell out by hand.
const std::string prefix = "mcp_" + AgentAbilitiesMCP::CapabilityMCPProjection::serverName() + "_";

// The locale matters where several names are joined into a list, so it can be chosen; the default
// is the one whose list style the other tests expect.
ToolDisplayNameTable makeTable(const char* locale = "en_US.UTF-8") {
    return ToolDisplayNameTable(prefix, AgentAbilitiesMCP::CapabilityMCPProjection::serverName(),
                                {AgentAbilitiesCore::SparrowickCapabilityCatalog::inAppChat()}, Locale(locale));
}

// The three forms are for a running, a finished and a stopped call, in that order. scanLine()
// returns them together, and progressLine() picks one by state.
ToolLineAction checking() {
    return {text("chat.tool.verb.checking"), text("chat.tool.verb.checked"), text("chat.tool.verb.stopped.checking")};
}

// The verb for rows that search for something named, such as folders or duplicates; checking() is
// its counterpart for rows that look a place over.
ToolLineAction lookingFor() {
    return {text("chat.tool.verb.looking-for"), text("chat.tool.verb.looked-for"),
            text("chat.tool.verb.stopped.looking-for")};
}

TEST(ToolDisplayNameTableInit, HoldsTheFixedTitlesUnderThePrefixAndOneServer) {
    const auto table = makeTable();
    EXPECT_EQ(prefix, "mcp_sparrowick_");
    EXPECT_EQ(table.mcpServers(), (std::vector<ToolDisplayNameTable::MCPServer>{{"mcp_sparrowick_", "sparrowick"}}));
    const std::pair<const char*, const char*> fixed[] = {
        {"get_status", "chat.tool.get-status.title"},
        {"get_battery_status", "chat.tool.get-status.title"},
        {"get_disk_space", "chat.tool.get-disk-space.title"},
        {"scan_heap_view", "chat.tool.scan-heap-view.title"},
        {"scan_span_view", "chat.tool.scan-span-view.title"},
        {"clean_up", "chat.tool.clean-up.title"},
        {"describe_folders", "chat.tool.describe-folders.title"},
        {"get_mac_profile", "chat.tool.get-mac-profile.title"},
        {"find_dormant_space", "chat.tool.find-dormant-space.title"},
        {"get_recent_changes", "chat.tool.get-recent-changes.title"},
        {"show_folder_card", "chat.tool.show-folder-card.title"},
    };
    // Together with the lookups below, the equal size proves that there are no further fixed
    // titles. Two capabilities share the get-status text, yet each has its own entry.
    EXPECT_EQ(table.titles().size(), std::size(fixed));
    for (const auto& [capability, key] : fixed) {
        // The map and the title() call are both asked, so a fixed title that title() failed to
        // prefer over the readable form would be noticed.
        EXPECT_EQ(table.titles().at(prefix + capability), text(key)) << capability;
        EXPECT_EQ(table.title(prefix + capability), text(key)) << capability;
    }
    EXPECT_EQ(table.registry().presenters().size(), 4u);
    // A hidden capability is still known to the registry's hidden set, separately from the four
    // presenters counted above.
    EXPECT_TRUE(table.registry().hidden().contains(CapabilityID::quitApps));
}

TEST(ToolDisplayNameTableTitle, ReadsFixedPresenterAndReadableTitles) {
    const auto table = makeTable();
    // Names under the server's prefix are also split at capitals, so FOO becomes "F O O". Names
    // from elsewhere are split at underscores and hyphens: "WEB-fetch" reads "Web Fetch", but
    // "listInstalledApps" has neither and stays as it is. Underscores and blanks at the ends
    // vanish, as "  _Glob_  " shows.
    const std::pair<std::string, std::string> cases[] = {
        {"mcp_sparrowick_get_battery_status", text("chat.tool.get-status.title")},
        {"mcp_sparrowick_select_items", text("chat.tool.select-items.title")},
        {"mcp_sparrowick_browse_scan", text("chat.tool.browse-scan.title")},
        {"mcp_sparrowick_scan_performance", text("chat.tool.scan-purgeable-space.title")},
        {"mcp_sparrowick_scan_cleanup", text("chat.tool.scan-junk.title")},
        // An identifier without a presenter reads the name; no other presenter is asked.
        {"mcp_sparrowick_scan_applications", "Sparrowick - Scan Applications"},
        // Not an identifier: still the server's tool, read piece by piece.
        {"mcp_sparrowick_Scan", "Sparrowick - Scan"},
        {"mcp_sparrowick_listInstalledApps", "Sparrowick - List Installed Apps"},
        {"mcp_sparrowick_scan-FOO_barBaz", "Sparrowick - Scan F O O Bar Baz"},
        // The bare prefix is no longer than the prefix.
        {"mcp_sparrowick_", "Mcp Sparrowick"},
        {"Read", "Read"},
        {"listInstalledApps", "listInstalledApps"},
        {"web_fetch", "Web Fetch"},
        {"WEB-fetch", "Web Fetch"},
        {"mcp_other_server_tool", "Mcp Other Server Tool"},
        {"  _Glob_  ", "Glob"},
    };
    for (const auto& [name, title] : cases) {
        EXPECT_EQ(table.title(name), title) << name;
    }
}

// The limit includes the ellipsis: 61 letters become 59 plus the ellipsis, which is 60 again,
// while exactly 60 stay whole.
TEST(ToolDisplayNameTableTitle, CutsAtSixtyCharactersNeverInsideOne) {
    const auto table = makeTable();
    const auto repeated = [](std::string_view unit, std::size_t count) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i) {
            text += unit;
        }
        return text;
    };
    const std::pair<std::string, std::string> cases[] = {
        {repeated("a", 60), repeated("a", 60)},
        {repeated("a", 61), repeated("a", 59) + "\u2026"},
        {repeated("\u00e9", 60), repeated("\u00e9", 60)},
        {repeated("\u00e9", 61), repeated("\u00e9", 59) + "\u2026"},
        {repeated("\U0001F600", 61), repeated("\U0001F600", 59) + "\u2026"},
        // A letter and its combining accent are one character.
        {repeated("e\u0301", 60), repeated("e\u0301", 60)},
        {repeated("e\u0301", 70), repeated("e\u0301", 59) + "\u2026"},
    };
    for (const auto& [name, title] : cases) {
        // Prints the length in bytes, which tells the rows apart better than a long run of one
        // repeated character.
        EXPECT_EQ(table.title(name), title) << name.size();
    }
}

TEST(ToolDisplayNameTableCleaning, DropsInvisibleScalarsAndCollapsesWhiteSpace) {
    const std::pair<std::string, std::string> cases[] = {
        {"Pro\u0007jects\nArchive", "Projects Archive"},
        {"  Old\t\t  Photos \r\n", "Old Photos"},
        {"zero\u200Bwidth\u00ADsoft", "zerowidthsoft"},
        {"line\u2028para\u2029end\u0085x", "line para end x"},
        {"\u0001\u0002", ""},
        {"bad\xFF byte", "bad\uFFFD byte"},
        {"", ""},
    };
    for (const auto& [raw, cleaned] : cases) {
        EXPECT_EQ(ToolDisplayNameTable::cleanedName(raw), cleaned) << raw;
    }
}

TEST(ToolDisplayNameTableProgressLine, AnswersNothingOutsideTheServersCapabilitiesWithLines) {
    const auto table = makeTable();
    // These names fail for different reasons: a foreign prefix, an identifier in the wrong case,
    // the bare prefix, no prefix at all. "clean_up" is the telling one, as it has a fixed title
    // but no line.
    for (const char* name : {"other_tool", "mcp_sparrowick_Scan", "mcp_sparrowick_clean_up", "mcp_sparrowick_",
                             "mcp_sparrowick_scan_junk", "Read"}) {
        // No state may produce a line for them, not even the stopped one with its generic verb.
        for (const auto state : {LineState::running, LineState::done, LineState::stopped}) {
            EXPECT_EQ(table.progressLine(name, {}, state), std::nullopt) << name;
        }
    }
}

TEST(ToolDisplayNameTableProgressLine, PicksTheVerbByStateAndPutsTheStoppedPhraseBeforeTheSubject) {
    const auto table = makeTable();
    using Line = ToolDisplayNameTable::ProgressLine;
    struct Case {
        const char* name;
        LineState state;
        Line line;
    };
    // A stopped call always shows the generic stopped verb, and the action's own stopped phrase
    // moves in front of the subject, joined by one blank. For find_folders that gives the
    // looking-for phrase followed by "Projects". Without such a phrase the subject stands alone.
    const Case cases[] = {
        {"mcp_sparrowick_get_status",
         LineState::running,
         {text("chat.tool.verb.checking"), text("chat.tool.subject.your-mac")}},
        {"mcp_sparrowick_get_status",
         LineState::done,
         {text("chat.tool.verb.checked"), text("chat.tool.subject.your-mac")}},
        {"mcp_sparrowick_get_status",
         LineState::stopped,
         {text("chat.tool.verb.stopped"),
          text("chat.tool.verb.stopped.checking") + " " + text("chat.tool.subject.your-mac")}},
        {"mcp_sparrowick_find_folders",
         LineState::stopped,
         {text("chat.tool.verb.stopped"), text("chat.tool.verb.stopped.looking-for") + " Projects"}},
        // The presenter's line; it has no stopped phrase.
        {"mcp_sparrowick_select_items",
         LineState::stopped,
         {text("chat.tool.verb.stopped"), text("chat.tool.subject.selection")}},
        {"mcp_sparrowick_select_items",
         LineState::running,
         {text("chat.tool.verb.updating"), text("chat.tool.subject.selection")}},
        {"mcp_sparrowick_scan_cleanup",
         LineState::done,
         {text("chat.tool.verb.checked"), text("chat.tool.subject.group.caches")}},
    };
    // One set of arguments serves all rows: "names" supplies the subject for find_folders and
    // "groups" the one for scan_cleanup, while get_status and select_items show neither.
    const ToolParameters arguments{{"names", value("Projects")}, {"groups", value("user_caches")}};
    for (const auto& c : cases) {
        EXPECT_EQ(table.progressLine(c.name, arguments, c.state), c.line) << c.name;
    }
}

// Asks scanLine() directly, with a capability in place of a prefixed name and with no state, so
// the whole action is compared and not just one verb.
TEST(ToolDisplayNameTableScanLine, FollowsTheRuleTableFirstFittingRowWins) {
    const auto table = makeTable();
    const auto subject = [](const char* key) { return text(key); };
    const auto formatted = [](const char* key, const char* argument) { return text(key, argument); };
    struct Case {
        // Names the row in a failure message; the capability would not do, because many rows share
        // one.
        const char* label;
        CapabilityID capability;
        ToolParameters arguments;
        std::optional<ToolLine> line;
    };
    // Neighbouring rows differ in one argument to show which rule comes first. "leftovers" alone
    // wins over the given apps, but with "uninstaller" beside it the app names are shown. Texts
    // are cleaned before use and empty ones skipped, so "Projects", "" and "Old\nPhotos" read
    // "Projects and Old Photos". Of several folders the first is taken, "Work" here. For large
    // files the category shows in the verb: "large_old_files" is checked, whereas "videos" is
    // looked for with the same subject.
    const std::vector<Case> cases = {
        {"status", CapabilityID::getStatus, {}, ToolLine{checking(), subject("chat.tool.subject.your-mac")}},
        {"battery", CapabilityID::getBatteryStatus, {}, ToolLine{checking(), subject("chat.tool.subject.your-mac")}},
        {"disk space", CapabilityID::getDiskSpace, {}, ToolLine{checking(), subject("chat.tool.subject.disk-space")}},
        {"app leftovers before apps",
         CapabilityID::scanApplications,
         {{"categories", value(Names{"leftovers"})}, {"apps", value("Safari")}},
         ToolLine{lookingFor(), subject("chat.tool.subject.app-leftovers")}},
        {"app names",
         CapabilityID::scanApplications,
         {{"categories", value(Names{"leftovers", "uninstaller"})}, {"apps", value(Names{"Safari", "Mail", "Notes"})}},
         ToolLine{checking(), "Safari, Mail, and Notes"}},
        {"apps that clean to nothing",
         CapabilityID::scanApplications,
         {{"apps", value(Names{" ", "\u0007"})}},
         ToolLine{checking(), subject("chat.tool.subject.all-apps")}},
        {"installed apps",
         CapabilityID::listInstalledApps,
         {{"names", value("Safari")}},
         ToolLine{checking(), subject("chat.tool.subject.your-apps")}},
        {"folder names",
         CapabilityID::findFolders,
         {{"names", value(Names{"Projects", "", "Old\nPhotos"})}},
         ToolLine{lookingFor(), "Projects and Old Photos"}},
        {"no folder names", CapabilityID::findFolders, {}, ToolLine{checking(), subject("chat.tool.subject.your-mac")}},
        {"duplicates in a folder",
         CapabilityID::scanHeapView,
         {{"categories", value("duplicates")}, {"folder", value("Pictures")}},
         ToolLine{lookingFor(), formatted("chat.tool.subject.duplicates-in", "Pictures")}},
        {"all duplicates",
         CapabilityID::scanHeapView,
         {{"categories", value(Names{"duplicates"})}},
         ToolLine{checking(), subject("chat.tool.subject.all-duplicates")}},
        {"several categories in a folder",
         CapabilityID::scanHeapView,
         {{"categories", value(Names{"duplicates", "downloads"})}, {"folder", value(Names{"Work", "Home"})}},
         ToolLine{checking(), formatted("chat.tool.subject.space-in", "Work")}},
        {"no category",
         CapabilityID::scanHeapView,
         {{"categories", value(Names{})}},
         ToolLine{checking(), subject("chat.tool.subject.your-mac")}},
        {"similar images ignore the folder",
         CapabilityID::scanHeapView,
         {{"categories", value("similar_images")}, {"folder", value("Pictures")}},
         ToolLine{checking(), subject("chat.tool.subject.your-photos")}},
        {"downloads in a folder",
         CapabilityID::scanHeapView,
         {{"categories", value("downloads")}, {"folder", value("Desktop")}},
         ToolLine{checking(), formatted("chat.tool.subject.space-in", "Desktop")}},
        {"other category in a folder",
         CapabilityID::scanHeapView,
         {{"categories", value("large_old_files")}, {"folder", value("Desktop")}},
         ToolLine{lookingFor(), formatted("chat.tool.subject.large-files-in", "Desktop")}},
        {"downloads",
         CapabilityID::scanHeapView,
         {{"categories", value("downloads")}},
         ToolLine{checking(), subject("chat.tool.subject.downloads")}},
        {"large old files",
         CapabilityID::scanHeapView,
         {{"categories", value("large_old_files")}},
         ToolLine{checking(), subject("chat.tool.subject.large-old-files")}},
        {"any other category",
         CapabilityID::scanHeapView,
         {{"categories", value("videos")}},
         ToolLine{lookingFor(), subject("chat.tool.subject.large-old-files")}},
        {"span view folder",
         CapabilityID::scanSpanView,
         {{"folder", value("Pro\u0007jects\nArchive")}, {"title", value("Ignored")}},
         ToolLine{checking(), formatted("chat.tool.subject.space-in", "Projects Archive")}},
        {"span view title",
         CapabilityID::scanSpanView,
         {{"title", value(" Big  stores ")}},
         ToolLine{checking(), formatted("chat.tool.subject.in-span-view", "Big stores")}},
        {"span view title cleaning to nothing",
         CapabilityID::scanSpanView,
         {{"title", value("\u200B")}},
         ToolLine{checking(), subject("chat.tool.subject.folders-in-span-view")}},
        {"no rule", CapabilityID::cleanUp, {{"folder", value("Desktop")}}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(table.scanLine(c.capability, c.arguments), c.line) << c.label;
    }
}

// A folder is judged by the raw text being there, not by what cleaning leaves of it. App names and
// span view titles behave differently: there, a text that cleans to nothing falls through to the
// next rule.
TEST(ToolDisplayNameTableScanLine, AFolderCountsWhenItHasATextEvenOneThatCleansToNothing) {
    const auto table = makeTable();
    struct Case {
        CapabilityID capability;
        ToolParameters arguments;
        ToolLine line;
    };
    // In the second row the folder " " leaves an empty place in the sentence and still wins over
    // the usable title "Stores". In the last row the number 3 is no text, so the rule for a folder
    // does not apply and the general subject is used.
    const Case cases[] = {
        {CapabilityID::scanHeapView,
         {{"folder", value("\u0007")}},
         {checking(), text("chat.tool.subject.space-in", "")}},
        {CapabilityID::scanSpanView,
         {{"folder", value(Names{" "})}, {"title", value("Stores")}},
         {checking(), text("chat.tool.subject.space-in", "")}},
        // A folder that is no text is no folder.
        {CapabilityID::scanSpanView,
         {{"folder", ToolParameterValue(std::int64_t{3})}},
         {checking(), text("chat.tool.subject.folders-in-span-view")}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(table.scanLine(c.capability, c.arguments), c.line) << c.capability.rawValue();
    }
}

// The same three apps are joined twice, and the comma before "and" is the sole difference:
// American English writes it, British English does not. This shows that the locale given to the
// table is used, not the one of the process.
TEST(ToolDisplayNameTableScanLine, JoinsNamesTheWayTheGivenLocaleWritesAList) {
    const ToolParameters arguments{{"apps", value(Names{"Safari", "Mail", "Notes"})}};
    // Reads the subject straight from the result, which relies on scanLine() having a rule for app
    // names.
    EXPECT_EQ(makeTable("en_US.UTF-8").scanLine(CapabilityID::scanApplications, arguments)->subject,
              "Safari, Mail, and Notes");
    EXPECT_EQ(makeTable("en_GB.UTF-8").scanLine(CapabilityID::scanApplications, arguments)->subject,
              "Safari, Mail and Notes");
}

TEST(ToolDisplayNameTableSubjects, NamesEveryGroupAndNothingForAnUnknownOne) {
    // Each group is asked for alone. Several share a subject, such as user and system caches,
    // which is what lets the combined cases below still find one.
    const std::pair<const char*, const char*> groups[] = {
        {"user_caches", "chat.tool.subject.group.caches"},
        {"system_caches", "chat.tool.subject.group.caches"},
        {"user_logs", "chat.tool.subject.group.logs"},
        {"system_logs", "chat.tool.subject.group.logs"},
        {"language_files", "chat.tool.subject.group.language-files"},
        {"universal_binaries", "chat.tool.subject.group.universal-binaries"},
        {"xcode_junk", "chat.tool.subject.group.xcode-junk"},
        {"ios_backups", "chat.tool.subject.group.device-backups"},
        {"document_versions", "chat.tool.subject.group.document-versions"},
        {"broken_login_items", "chat.tool.subject.group.broken-login-items"},
        {"broken_preferences", "chat.tool.subject.group.broken-preferences"},
        {"deleted_users", "chat.tool.subject.group.deleted-users"},
        {"local_models", "chat.tool.subject.group.local-models"},
        {"mail_attachments", "chat.tool.subject.mail-attachments"},
        {"trash_bins", "chat.tool.subject.every-trash"},
        {"ai_junk_files", "chat.tool.subject.ai-junk"},
    };
    for (const auto& [group, key] : groups) {
        EXPECT_EQ(ToolDisplayNameTable::groupSubject({group}), text(key)) << group;
    }
    struct Case {
        Names groups;
        std::optional<std::string> subject;
    };
    // Several groups get a subject when they all lead to the same one, so the two cache groups
    // work but caches with logs do not. One unknown group spoils the whole list, matching is
    // case-sensitive, and an empty list has no subject.
    const Case cases[] = {
        {{"user_caches", "system_caches"}, text("chat.tool.subject.group.caches")},
        {{"user_caches", "user_logs"}, std::nullopt},
        {{"user_caches", "cat_pictures"}, std::nullopt},
        {{"cat_pictures"}, std::nullopt},
        {{"User_Caches"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToolDisplayNameTable::groupSubject(c.groups), c.subject) << c.groups.size();
    }
}

// Unlike groupSubject(), this function has an answer for any input tested here: the general junk
// subject stands in for an empty list, several categories or an unknown one.
TEST(ToolDisplayNameTableSubjects, NamesASingleKnownCategoryAndJunkOtherwise) {
    // Categories and groups are separate vocabularies. "user_caches" names a group and counts as
    // unknown here, while "trash_bins" and "mail_attachments" are understood by both functions and
    // give the same subject.
    const std::pair<Names, const char*> cases[] = {
        {{"trash_bins"}, "chat.tool.subject.every-trash"},
        {{"ai_clutter"}, "chat.tool.subject.ai-junk"},
        {{"system_junk"}, "chat.tool.subject.system-junk"},
        {{"mail_attachments"}, "chat.tool.subject.mail-attachments"},
        {{"trash_bins", "system_junk"}, "chat.tool.subject.junk"},
        {{}, "chat.tool.subject.junk"},
        {{"user_caches"}, "chat.tool.subject.junk"},
    };
    for (const auto& [categories, key] : cases) {
        EXPECT_EQ(ToolDisplayNameTable::categorySubject(categories), text(key)) << key;
    }
}

TEST(ToolDisplayNameTableParameterTexts, KeepsTextsOfTextsAndListsOnly) {
    // The mixed list holds texts, an integer, a float and a nested list. The result must be "a"
    // and "b" in their order: other types are skipped without ending the search, and the text
    // inside the nested list is not pulled out.
    const ToolParameters arguments{
        {"mixed",
         ToolParameterValue(ToolParameterValue::Array{value("a"), ToolParameterValue(std::int64_t{2}),
                                                      ToolParameterValue(1.5f), value("b"), value(Names{"nested"})})},
        {"text", value("only")},
        {"number", ToolParameterValue(std::int64_t{7})},
        {"flag", ToolParameterValue(true)},
    };
    // A single text counts as a list of one. A number, a flag and a missing name all give an empty
    // list, so callers cannot tell a wrong type from an absent parameter.
    const std::pair<const char*, Names> cases[] = {
        {"mixed", {"a", "b"}}, {"text", {"only"}}, {"number", {}}, {"flag", {}}, {"missing", {}},
    };
    for (const auto& [name, texts] : cases) {
        EXPECT_EQ(ToolDisplayNameTable::parameterTexts(arguments, name), texts) << name;
    }
    // A null argument is accepted and means no texts.
    EXPECT_EQ(ToolDisplayNameTable::parameterTexts(nullptr), Names{});
}

} // namespace
