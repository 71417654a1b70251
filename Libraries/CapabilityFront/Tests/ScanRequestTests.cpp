/*
 * Runs scanRequest over a table of JSON arguments and checks that each case gives the exact
 * request or the exact refusal. A Case pairs a Tool, meaning an ID with the categories it may
 * scan, with the arguments and one of the two outcomes. No engine or handler takes part, so the
 * table shows the reading rules alone. Several cases hold two mistakes at once and so fix which
 * refusal wins.
 */
#include "CleanupTreeAliases.hpp"

#include <CapabilityFront/Cleanup/ScanRequest.hpp>

#include <AgentAbilitiesCore/Testing/CapabilityArgumentsAccess.hpp>

#include <AgentAbilitiesCore/Catalog/CleanupTreeCategory.hpp>

#include <Platform/Foundation/JSONReader.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace CapabilityFront;
using namespace AgentAbilitiesCore;
using CleanupFixtures::C;
using CleanupFixtures::G;
namespace Categories = CleanupTreeCategories;

// Keeps the JSON types as they are, so numbers, booleans and arrays reach the reader unconverted.
// The text must be an object, since objectValue() is dereferenced unchecked.
CapabilityArguments arguments(const std::string& json) {
    CapabilityArgumentMap map;
    const auto read = Platform::Foundation::JSONReader::read(json);
    for (const auto& [key, value] : *read.objectValue()) {
        map.emplace(key, value);
    }
    return CapabilityArgumentsAccess::make(std::move(map));
}

// Owns nothing: the pointer and the span refer to data that must live as long as the tests.
// Keeping only the address of the ID also means its value is first read when a test runs, not
// while globals are still being set up.
struct Tool {
    const CapabilityID* id;
    std::span<const CleanupTreeCategory> categories;
};

// Groups choose their own categories when categories is left out; when it is given, a group
// outside it is refused. Unknown names are skipped, but a list with no known name left is refused.
// The group local_models can't be mixed with other groups under "recommended"; scanned alone, it
// turns "recommended" into all.
const Tool junk{&CapabilityID::scanJunk, Categories::junkCleanup()};
// A call without categories covers app leftovers and installers together, so options tied to one
// of them, such as files or kinds, are refused until categories names that one. Unknown kinds are
// dropped, and if none is left the scan simply has no kind filter, unlike groups, where that is a
// refusal.
const Tool leftovers{&CapabilityID::scanAppLeftovers, Categories::applications()};
const Tool apps32{&CapabilityID::scanApps32Bit, Categories::apps32BitOnly()};
// Named apps and filters exclude each other, and reset and look_only need named apps and exclude
// each other too. A false flag counts as not given, so look_only true with reset false is
// accepted.
const Tool applications{&CapabilityID::scanApplications, Categories::uninstallerOnly()};
// An empty apps list is refused rather than taken as all apps; leave apps out to scan them all.
const Tool updates{&CapabilityID::scanAppUpdates, Categories::appUpdatesOnly()};
// The folder is trimmed first, so a folder made of spaces is refused as unnamed.
const Tool duplicates{&CapabilityID::scanDuplicates, Categories::duplicatesOnly()};
// Its case for items shows that the match is exact: "Recommended" with a capital gives all items,
// without a refusal.
const Tool purgeable{&CapabilityID::scanPurgeableSpace, Categories::purgeableSpaceOnly()};
// Takes either one folder or a selection made of folder_ids and filters, not both. Blank values
// count as absent, and a title alone selects nothing, so both end in the same refusal. Beside a
// folder, the title is ignored.
const Tool spanView{&CapabilityID::scanSpanView, Categories::spanViewOnly()};

// The defaults describe a call without options: all items and no filters. A case changes only the
// filters it is about.
ScanRequest request(std::vector<C> categories, CleanupTreeItems items = CleanupTreeItems::all,
                    const std::function<void(CleanupTreeFilters&)>& set = {}) {
    ScanRequest request{std::move(categories), items, {}};
    // An empty std::function converts to false; calling it would throw std::bad_function_call.
    if (set) {
        set(request.filters);
    }
    return request;
}

struct Case {
    // Also becomes the test's name through the lambda at the end of the table, so it must be
    // unique and hold only letters, digits and underscores, as GoogleTest demands.
    std::string name;
    Tool tool;
    std::string arguments;
    /// The request, or else the field and reason of the refusal.
    std::optional<ScanRequest> expected;
    // Empty by default, so accepted cases can leave out field and reason.
    std::string field = {};
    std::string reason = {};
};

class ScanRequestTests : public testing::TestWithParam<Case> {};

TEST_P(ScanRequestTests, ReadsTheRequestOrTheExactRefusal) {
    const auto& c = GetParam();
    const auto read = scanRequest(*c.tool.id, c.tool.categories, arguments(c.arguments));
    if (c.expected) {
        // Stops here on a refusal, because the next line dereferences the value. The message is
        // read only if the assertion fails.
        ASSERT_TRUE(read.has_value()) << read.error().message();
        EXPECT_EQ(*read, *c.expected);
    } else {
        ASSERT_FALSE(read.has_value());
        // Field and reason are compared together, so a change of wording in scanRequest must be
        // repeated in the table.
        EXPECT_EQ(read.error(), CapabilityFailure::invalidInput(c.field, c.reason));
    }
}

// Part of two expected refusals. The order of the names matters because the messages are compared
// exactly.
const std::string taking = "user_caches, system_caches, language_files, ai_junk_files";

// When adding a case with more than one mistake, expect the refusal that is checked first: blank
// apps without groups, for example, report the blank name and not the missing groups.
INSTANTIATE_TEST_SUITE_P(
    , ScanRequestTests,
    testing::Values(
        // What every tool reads.
        Case{"NoArgumentsScanEverythingOfTheTool", junk, "{}",
             request({C::systemJunk, C::aiClutter, C::mailAttachments, C::trashBins})},
        Case{"ForeignCategoryOnly", junk, R"({"categories":["duplicates"]})", std::nullopt, "categories",
             "must hold at least 1 item"},
        Case{"UnknownCategorySkipped", junk, R"({"categories":["trash_bins","nope"]})", request({C::trashBins})},
        Case{"CategoriesInTheHandlersOrder", leftovers, R"({"categories":["installers","app_leftovers","installers"]})",
             request({C::appLeftovers, C::installers})},
        Case{"ItemsRecommended", apps32, R"({"items":"recommended"})",
             request({C::apps32Bit}, CleanupTreeItems::recommended)},
        Case{"OtherItemsAreAll", purgeable, R"({"items":"Recommended"})", request({C::purgeableSpace})},
        // scan_junk
        Case{"GroupPicksItsCategory", junk, R"({"groups":["user_caches"]})",
             request({C::systemJunk}, CleanupTreeItems::all, [](auto& f) { f.groups = {G::userCaches}; })},
        Case{"GroupsInJunkOrder", junk, R"({"groups":["trash_bins","ai_junk_files","x"]})",
             request({C::aiClutter, C::trashBins}, CleanupTreeItems::all,
                     [](auto& f) {
                         // The unknown x is dropped. The categories follow the tool's order, AI
                         // clutter before trash, although the arguments name trash_bins first.
                         f.groups = {G::trashBins, G::aiJunkFiles};
                     })},
        Case{"NoKnownGroup", junk, R"({"groups":["x"]})", std::nullopt, "groups", "must hold at least 1 item"},
        Case{"GroupOutsideCategories", junk, R"({"categories":["trash_bins"],"groups":["user_caches"]})", std::nullopt,
             "groups", "user_caches is not in the requested categories; omit categories to scan the groups' own"},
        Case{"PickedGroupsAloneScanAll", junk, R"({"groups":["local_models"],"items":"recommended"})",
             request({C::aiClutter}, CleanupTreeItems::all, [](auto& f) { f.groups = {G::localModels}; })},
        Case{"PickedGroupAmongOthersRecommended", junk,
             R"({"groups":["user_caches","local_models"],"items":"recommended"})", std::nullopt, "items",
             "local_models is picked by the user, never recommended; scan it alone, or pass items all"},
        Case{"PickedGroupAmongOthersAll", junk, R"({"groups":["local_models","user_caches"]})",
             request({C::systemJunk, C::aiClutter}, CleanupTreeItems::all,
                     [](auto& f) {
                         // Without "recommended", local_models may stand beside other groups. Each
                         // group brings in its category, and system junk comes first although
                         // user_caches was named second.
                         f.groups = {G::localModels, G::userCaches};
                     })},
        Case{"BlankAppsBeforeGroups", junk, R"({"apps":["  "]})", std::nullopt, "apps", "must hold at least 1 name"},
        Case{"AppsWithoutGroups", junk, R"({"apps":["Slack"]})", std::nullopt, "apps",
             "needs groups: one or more of " + taking},
        Case{"AppsWithAGroupWithoutRows", junk, R"({"apps":["Slack"],"groups":["user_caches","user_logs"]})",
             std::nullopt, "apps", "user_logs has no rows per app; apps go with " + taking},
        Case{"AppsTrimmed", junk, R"({"apps":[" Slack\n",""],"groups":["user_caches"]})",
             request({C::systemJunk}, CleanupTreeItems::all,
                     [](auto& f) {
                         // Apps are accepted here because user_caches has rows per app; user_logs
                         // has none and is refused in the case above.
                         f.groups = {G::userCaches};
                         // The name " Slack\n" is trimmed to "Slack" and the empty one is dropped,
                         // leaving a single app.
                         f.apps = {"Slack"};
                     })},
        // scan_app_leftovers
        Case{"FilesWithBothCategories", leftovers, R"({"files":["Figma.dmg"]})", std::nullopt, "files",
             R"(files go with categories ["installers"] only, without apps)"},
        Case{"FilesOfInstallers", leftovers, R"({"categories":["installers"],"files":["Figma.dmg"]})",
             request({C::installers}, CleanupTreeItems::all, [](auto& f) { f.files = {"Figma.dmg"}; })},
        Case{"AppsWhileInstallers", leftovers, R"({"categories":["installers"],"apps":["Figma"]})", std::nullopt,
             "apps", R"(apps go with categories ["app_leftovers"] only)"},
        Case{"BlankFiles", leftovers, R"({"categories":["installers"],"files":[" "]})", std::nullopt, "files",
             "must hold at least 1 name"},
        Case{"KnownKindsKept", leftovers, R"({"categories":["app_leftovers"],"kinds":["settings","caches"]})",
             request({C::appLeftovers}, CleanupTreeItems::all,
                     [](auto& f) { f.leftoverKinds = {LeftoverKind::settings}; })},
        Case{"NoKnownKind", leftovers, R"({"categories":["app_leftovers"],"kinds":["caches"]})",
             request({C::appLeftovers})},
        Case{"KindsWhileInstallers", leftovers, R"({"kinds":["settings"]})", std::nullopt, "kinds",
             R"(kinds go with categories ["app_leftovers"] only)"},
        // scan_app_updates
        Case{"UpdatesOfApps", updates, R"({"apps":["Zoom "]})",
             request({C::appUpdates}, CleanupTreeItems::all, [](auto& f) { f.apps = {"Zoom"}; })},
        Case{"UpdatesOfNoApps", updates, R"({"apps":[]})", std::nullopt, "apps", "must hold at least 1 name"},
        // scan_applications
        Case{"SuspiciousFalseSetsNoFilter", applications, R"({"suspicious":false,"store":"bazaar"})",
             request({C::uninstaller})},
        Case{"FiltersRead", applications, R"({"unused_for_months":12,"store":"steam","vendor":"adobe","largest":3})",
             request({C::uninstaller}, CleanupTreeItems::all,
                     [](auto& f) {
                         // All four filters combine in one request. An unknown store, as in the
                         // case above, sets no filter instead of being refused.
                         f.appFilters = {.unusedForMonths = 12,
                                         .store = UninstallerFilters::Store::steam,
                                         .vendor = UninstallerFilters::Vendor::adobe,
                                         .largest = 3};
                     })},
        Case{"AppsBesideFilters", applications, R"({"apps":["Slack"],"plugins":true})", std::nullopt, "apps",
             "apps don't go with the filters; scan the named apps, or the filters, alone"},
        Case{"PluginsNeverUnused", applications, R"({"plugins":true,"unused_for_months":6})", std::nullopt, "plugins",
             "plugins are never unused; scan plugins without unused_for_months"},
        Case{"LookOnly", applications, R"({"apps":["Slack"],"look_only":true,"reset":false})",
             request({C::uninstaller}, CleanupTreeItems::all,
                     [](auto& f) { f = CleanupTreeFilters::namedApps({"Slack"}, NamedAppsAction::lookOnly); })},
        Case{"Reset", applications, R"({"apps":["Slack"],"reset":true,"look_only":false})",
             request({C::uninstaller}, CleanupTreeItems::all,
                     [](auto& f) { f = CleanupTreeFilters::namedApps({"Slack"}, NamedAppsAction::reset); })},
        Case{"ResetAndLookOnly", applications, R"({"apps":["Slack"],"reset":true,"look_only":true})", std::nullopt,
             "reset", "reset and look_only don't go together"},
        Case{"LookOnlyWithoutApps", applications, R"({"look_only":true})", std::nullopt, "look_only",
             "goes with apps only, without filters: name the apps"},
        Case{"ResetWithFilterOnly", applications, R"({"reset":true,"suspicious":true})", std::nullopt, "reset",
             "goes with apps only, without filters: name the apps"},
        // scan_duplicates
        Case{"FolderTrimmed", duplicates,
             R"({"folder":"  Downloads\n","created_within_days":30,"since_last_scan":true})",
             request({C::duplicates}, CleanupTreeItems::all,
                     [](auto& f) {
                         // Spaces and the line break around the name are removed, while the name
                         // itself is kept as typed.
                         f.folder = "Downloads";
                         f.createdWithinDays = 30;
                         f.sinceLastScan = true;
                     })},
        Case{"BlankFolder", duplicates, R"({"folder":"   "})", std::nullopt, "folder", "must name a folder"},
        // scan_span_view
        Case{"TitleOnly", spanView, R"({"title":"Old caches"})", std::nullopt, "folder",
             "give folder, or folder_ids and/or the filter (kind, file_type, owner, quiet_for_days, "
             "active_within_days)"},
        Case{"FolderIgnoresTitle", spanView, R"({"folder":" Projects ","title":"Old caches"})",
             request({C::spanView}, CleanupTreeItems::all, [](auto& f) { f.folder = "Projects"; })},
        Case{"FolderAndSelection", spanView, R"({"folder":"Projects","kind":"config_store"})", std::nullopt, "folder",
             "give folder, or folder_ids and the filter, not both"},
        Case{
            "SelectionWithCutTitle", spanView,
            R"({"folder_ids":[" f1 ",""],"owner":" Xcode ","quiet_for_days":90,)"
            R"("title":"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9abcdefghijabcdefghijabcdefghijabcdefghij"})",
            request({C::spanView}, CleanupTreeItems::all,
                    [](auto& f) {
                        f.spanView =
                            SpanViewSelection{.folderIDs = {"f1"},
                                              .owner = "Xcode",
                                              .quietForDays = 90,
                                              .title = "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"
                                                       "abcdefghijabcdefghijabcdefghij"};
                    })},
        Case{"BlankFolderIDsAreNoSelection", spanView, R"({"folder_ids":[" "],"kind":"  "})", std::nullopt, "folder",
             "give folder, or folder_ids and/or the filter (kind, file_type, owner, quiet_for_days, "
             "active_within_days)"}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace
