/*
 * Pins how cleanup scans, selections and clean results become ResultSchemaV2 records. Small
 * builders make a scan in memory with known titles, sizes and ticks; the tests change it step by
 * step, hand it to the Mapper functions and compare what comes back. Much of the checking is about
 * when a field is left unset rather than written empty. The last test carries mapped records on
 * through the encoder, compares the JSON with golden texts and decodes it again.
 */
#include "CleanupFixtures.hpp"

#include <CapabilityFront/Cleanup/ResultSchemaMapper.hpp>

#include <AgentAbilitiesCore/ResultSchema/ResultSchemaV2.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace CapabilityFront;
using namespace CleanupFixtures;
namespace Mapper = ResultSchemaMapper;
namespace R = AgentAbilitiesCore::ResultSchemaV2;
using AgentAbilitiesCore::CleanupTreeCategory;
using AgentAbilitiesCore::UninstallerFilters;
using Apps = CleanupTreeScan::Apps;
using Strings = std::vector<std::string>;

// Fills only the first list, the names of found apps. The arguments go by position, so the eight
// empty lists and the closing nullopt must keep their places.
Apps foundApps(Strings found) {
    return Apps(found, {}, {}, {}, {}, {}, {}, {}, {}, std::nullopt);
}

/// A junk scan narrowed to user caches: caches of two found apps, ticked whole, and unticked logs.
CleanupTreeScan cachesScan() {
    // The two ticked leaves hold 300 and 200 bytes, which make the 500 that ConfirmationBlocks
    // expects as its total. The 50 bytes of logs stay unticked and must not be counted there.
    auto editor = parent("c.editor", "Editor", Level::row, {row("c.editor.1", 300, Mark::selected)});
    auto viewer = parent("c.viewer", "Viewer", Level::row, {row("c.viewer.1", 200, Mark::selected)});
    // The icon key ties this row to G::userCaches. ConfirmationFilters swaps it for an unknown key
    // and then gets no filter.
    auto caches = parent("c", "User Cache Files", Level::row, {editor, viewer}, "user_cache_files");
    auto logs = parent("l", "User Log Files", Level::row, {row("l.1", 50)}, "user_log_files");
    CleanupTreeScan scan;
    scan.scanID = "scan-caches";
    scan.scannedAt = Platform::Foundation::Date::fromTimeIntervalSince1970(1'767'225'600);
    scan.categories = {parent("system_junk", "System Junk", Level::category, {caches, logs})};
    scan.scanned = {C::systemJunk};
    scan.filters.groups = {G::userCaches};
    // These names equal the titles of the two app rows. With Viewer missing here, the confirmation
    // filter keeps its group but lists no apps.
    scan.apps = foundApps({"Editor", "Viewer"});
    return scan;
}

// The single category takes its node ID from the first scanned category, so scanned must not be
// empty: front() on an empty vector is undefined. Editor and Viewer are ticked, Other is not.
CleanupTreeScan appScan(std::vector<C> scanned, NamedAppsAction action) {
    R::AppFacts editorFacts{.version = "1.2", .updateVersion = "1.3"};
    auto editor = parent("a.editor", "Editor", Level::row, {row("a.editor.1", 4000, Mark::selected)});
    // Only Editor carries version facts. Viewer has a row without them, so looking it up by title
    // gives no version.
    editor.app = editorFacts;
    auto viewer = parent("a.viewer", "Viewer", Level::row, {row("a.viewer.1", 100, Mark::selected)});
    CleanupTreeScan scan;
    scan.scanID = "scan-apps";
    scan.categories = {parent(std::string(Platform::Foundation::rawValue(scanned.front())), "Apps", Level::category,
                              {editor, viewer, parent("a.other", "Other", Level::row, {row("a.other.1", 7)})})};
    // scanned is moved from here, so the front() call above has to come first.
    scan.scanned = std::move(scanned);
    scan.filters = CleanupTreeFilters::namedApps({"Editor"}, action);
    return scan;
}

// Makes one entry with a group of count 1 per title. The titles are not checked against the scan,
// which lets a test name an app the scan does not hold. The list is taken by value because its
// strings are moved out.
CleanupTreeSelection selectionOf(const CleanupTreeScan& scan, Strings groups) {
    CleanupTreeSelection::Entry entry{"Apps", scan.selectedSize(), false, {}};
    for (auto& title : groups) {
        entry.groups.push_back({std::move(title), 1});
    }
    return {scan.scanID, "0011223344556677", {entry}};
}

// Three trash keys share the group trashBins. Matching is exact: Trash with a capital gives no
// group, and neither does user_caches, although confirmationFilter writes that very name for the
// group of user_cache_files.
TEST(ResultSchemaMapperTests, JunkGroupsOfIconKeys) {
    const std::vector<std::pair<std::string, std::optional<G>>> table{
        {"user_cache_files", G::userCaches},
        {"system_cache_files", G::systemCaches},
        {"user_log_files", G::userLogs},
        {"system_log_files", G::systemLogs},
        {"language_files", G::languageFiles},
        {"universal_binaries", G::universalBinaries},
        {"xcode_junk", G::xcodeJunk},
        {"ios_backups", G::iosBackups},
        {"document_versions", G::documentVersions},
        {"broken_login_items", G::brokenLoginItems},
        {"broken_preferences", G::brokenPreferences},
        {"deleted_users", G::deletedUsers},
        {"mail_attachment_files", G::mailAttachments},
        {"trash", G::trashBins},
        {"mounted_trash", G::trashBins},
        {"mail_trash", G::trashBins},
        {"ai_junk_files", G::aiJunkFiles},
        {"local_models", G::localModels},
        {"user_caches", std::nullopt},
        {"mail_attachments", std::nullopt},
        {"Trash", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [key, group] : table) {
        EXPECT_EQ(Mapper::junkGroup(key), group) << key;
    }
}

TEST(ResultSchemaMapperTests, TreeNodes) {
    const auto leaf = row("l", 10, Mark::selected, "trash");
    const auto mappedLeaf = Mapper::treeNode(leaf);
    EXPECT_EQ(mappedLeaf.children, std::nullopt);
    EXPECT_EQ(mappedLeaf.iconKey, "trash");
    EXPECT_EQ(mappedLeaf.selection, R::Selection::selected);
    EXPECT_EQ(mappedLeaf.level, R::NodeLevel::row);

    // A category with no children but with a Rest of zeros. The empty child list becomes nullopt,
    // while the zero Rest is still written as {0, 0, 0}. Both records are filled by position, so a
    // field added in the middle shifts the values after it.
    CleanupTreeNode promised("p", "Promised", "Has more", Level::category, Mark::mixed, 90, 30, 9, false, true, {},
                             CleanupTreeNode::Rest{}, 3, "icon", "com.example", true, true, "/Applications/P.app",
                             R::AppFacts{.version = "2"}, false);
    const auto mapped = Mapper::treeNode(promised);
    EXPECT_EQ(mapped, (R::TreeNode{"p", "Promised", "Has more", R::NodeLevel::category, R::Selection::mixed, 90, 30, 9,
                                   true, false, std::nullopt, R::Rest{0, 0, 0}, "icon", "com.example",
                                   "/Applications/P.app", R::AppFacts{.version = "2"}, false}));

    // Mapping goes down the tree and keeps child order: the second child of the first row is still
    // c.viewer.
    const auto nested = Mapper::treeNode(cachesScan().categories[0]);
    ASSERT_TRUE(nested.children.has_value());
    ASSERT_EQ(nested.children->size(), 2U);
    EXPECT_EQ((*(*nested.children)[0].children)[1].nodeID, "c.viewer");
}

TEST(ResultSchemaMapperTests, Modules) {
    // A list gets a module only if its categories agree on one. systemJunk with trashBins gives
    // junkCleanup, but systemJunk with duplicates gives none, since duplicates goes with heapView.
    // An empty list gives none as well.
    const std::vector<std::pair<std::vector<C>, std::optional<R::Module>>> table{
        {{C::systemJunk, C::trashBins}, R::Module::junkCleanup},
        {{C::systemJunk, C::duplicates}, std::nullopt},
        {{}, std::nullopt},
        {{C::downloads}, R::Module::heapView},
        {{C::appLeftovers, C::installers, C::apps32Bit, C::uninstaller, C::appUpdates}, R::Module::applications},
        {{C::purgeableSpace}, R::Module::performance},
        {{C::spanView}, R::Module::spanView},
        {{C::largeOldFiles, C::similarImages, C::duplicates}, R::Module::heapView},
    };
    for (std::size_t index = 0; index < table.size(); ++index) {
        EXPECT_EQ(Mapper::module(table[index].first), table[index].second) << index;
    }
}

TEST(ResultSchemaMapperTests, AppFilters) {
    using F = UninstallerFilters;
    struct Case {
        F filters;
        bool namedApps;
        std::optional<R::AppFilters> expected;
    };
    // With no filter the record is left out, unless apps were named; then namedApps is its only
    // field. Once another filter is set, namedApps is dropped: the third case passes true and
    // expects only the vendor. A suspicious value of false is left unset too.
    const std::vector<Case> cases{
        {F::none, false, std::nullopt},
        {F::none, true, R::AppFilters{.namedApps = true}},
        {{.suspicious = false, .vendor = F::Vendor::jetbrains}, true, R::AppFilters{.vendor = "jetbrains"}},
        {{.unusedForMonths = 6, .suspicious = true, .store = F::Store::battleNet, .plugins = true, .largest = 5},
         false,
         R::AppFilters{.unusedForMonths = 6, .suspicious = true, .store = "battle_net", .plugins = true, .largest = 5}},
    };
    for (std::size_t index = 0; index < cases.size(); ++index) {
        EXPECT_EQ(Mapper::appFilters(cases[index].filters, cases[index].namedApps), cases[index].expected) << index;
    }
}

TEST(ResultSchemaMapperTests, ConfirmationFilters) {
    // The unchanged scan gives the fullest answer: its one group plus the titles of the ticked
    // apps. The cases below alter it and expect no filter, the groups without apps, or the same
    // answer again.
    const auto whole = Mapper::confirmationFilter(cachesScan());
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(whole->groups, (Strings{"user_caches"}));
    EXPECT_EQ(whole->apps, (Strings{"Editor", "Viewer"}));

    struct Case {
        std::string name;
        std::function<void(CleanupTreeScan&)> change;
        std::optional<R::ConfirmationFilter> expected;
    };
    // Two grades of loss are told apart. If the ticked rows cannot be put as named junk groups,
    // the whole filter is unset; if only the app names fail to cover the ticks, the groups stay
    // and apps is empty.
    const std::vector<Case> cases{
        {"unknown icon key", [](auto& s) { s.categories[0].children[0].iconKey = "caches"; }, std::nullopt},
        {"no icon key", [](auto& s) { s.categories[0].children[0].iconKey.reset(); }, std::nullopt},
        {"no groups named", [](auto& s) { s.filters.groups.clear(); }, std::nullopt},
        {"not a junk scan",
         [](auto& s) {
             // The tree is unchanged; scanning a category of another module is enough to lose the
             // filter.
             s.scanned = {C::systemJunk, C::duplicates};
         },
         std::nullopt},
        {"nothing ticked",
         [](auto& s) {
             // Rebuilt through parent so that the category total fits its unticked row; swapping
             // the child alone would leave the old 500 bytes behind.
             s.categories[0] = parent("system_junk", "System Junk", Level::category,
                                      {parent("c", "Caches", Level::row, {row("c1", 5)}, "user_cache_files")});
         },
         std::nullopt},
        {"selection outside the rows", [](auto& s) { s.categories[0].selectedSize += 1; }, std::nullopt},
        {"an app not found", [](auto& s) { s.apps = foundApps({"Editor"}); },
         R::ConfirmationFilter{{"user_caches"}, {}}},
        {"no app facts", [](auto& s) { s.apps.reset(); }, R::ConfirmationFilter{{"user_caches"}, {}}},
        {"ticked rest",
         [](auto& s) {
             // This case and the next differ only in the last number of Rest. With 1, something
             // ticked is not listed, so Editor and Viewer would not cover the selection and apps
             // stays empty; with 0 both names are kept.
             s.categories[0].children[0].more = CleanupTreeNode::Rest{2, 10, 1};
         },
         R::ConfirmationFilter{{"user_caches"}, {}}},
        {"unticked rest",
         [](auto& s) {
             s.categories[0].children[0].more = CleanupTreeNode::Rest{2, 10, 0};
         },
         R::ConfirmationFilter{{"user_caches"}, {"Editor", "Viewer"}}},
        {"two groups, once each",
         [](auto& s) {
             s.categories[0].children[1] =
                 parent("l", "Logs", Level::row, {row("l1", 9, Mark::selected)}, "user_log_files");
             // A second row with the same icon key: user_caches is reached twice but must be
             // written once.
             s.categories[0].children.push_back(
                 parent("c2", "More caches", Level::row, {row("c21", 1, Mark::selected)}, "user_cache_files"));
             // push_back leaves the category total at 500 while the ticked rows now add up to 510.
             // Rebuilding brings them level; otherwise this would turn into the case of a
             // selection outside the rows and give no filter.
             s.categories[0] = parent("system_junk", "System Junk", Level::category, s.categories[0].children);
         },
         R::ConfirmationFilter{{"user_caches", "user_logs"}, {}}},
    };
    for (const auto& c : cases) {
        // Built anew for each case, because change edits the scan in place.
        auto scan = cachesScan();
        c.change(scan);
        EXPECT_EQ(Mapper::confirmationFilter(scan), c.expected) << c.name;
    }
}

TEST(ResultSchemaMapperTests, ConfirmationBlocks) {
    auto scan = cachesScan();
    // Adds a ticked leaf under Editor. push_back does not touch the sizes above it, so the
    // expected total stays 500.
    scan.categories[0].children[0].children[0].children.push_back(row("deep", 1, Mark::selected));
    auto block = Mapper::confirmation(scan, "v1", {}, std::nullopt);
    std::vector<std::pair<std::string, std::ptrdiff_t>> rows;
    for (const auto& r : block.rows) {
        rows.emplace_back(r.nodeID, r.indent);
    }
    // Only the category and the row right below it are listed, with their depth as the indent; app
    // rows and leaves are cut off. The logs row has the same depth as c but is missing because
    // nothing in it is ticked.
    EXPECT_EQ(rows, (std::vector<std::pair<std::string, std::ptrdiff_t>>{{"system_junk", 0}, {"c", 1}}));
    EXPECT_EQ(block.totalSelectedBytes, 500);
    // An empty list of open apps is left unset, and so are the flags that do not apply; neither an
    // empty list nor false is written.
    EXPECT_EQ(block.openApps, std::nullopt);
    EXPECT_EQ(block.localModels, std::nullopt);
    EXPECT_EQ(block.movesToTrash, std::nullopt);
    EXPECT_EQ(block.uninstalledApps, std::nullopt);

    scan.removal = CleanupRemoval::trash;
    scan.categories[0].children[1] = parent("m", "Models", Level::row, {row("m1", 1, Mark::selected)}, "local_models");
    block = Mapper::confirmation(scan, "v1", {"Mail"}, std::nullopt);
    EXPECT_EQ(block.movesToTrash, true);
    EXPECT_EQ(block.localModels, true);
    EXPECT_EQ(block.openApps, (Strings{"Mail"}));
    // A systemReclaim removal leaves movesToTrash unset rather than false.
    scan.removal = CleanupRemoval::systemReclaim;
    EXPECT_EQ(Mapper::confirmation(scan, "v1", {}, std::nullopt).movesToTrash, std::nullopt);

    const auto uninstall = appScan({C::uninstaller}, NamedAppsAction::uninstall);
    const auto selection = selectionOf(uninstall, {"Editor", "Missing", "Viewer"});
    // Titles and their order come from the selection, versions from the scan. Missing has no row
    // and Viewer has no facts, so both are listed without a version rather than skipped.
    EXPECT_EQ(Mapper::uninstalledApps(uninstall, selection.entries),
              (std::vector<R::UninstalledApp>{{"Editor", "1.2"}, {"Missing", std::nullopt}, {"Viewer", std::nullopt}}));
    // The list belongs to a plain uninstall: the reset action, a second scanned category or an
    // empty selection leaves it unset.
    EXPECT_EQ(Mapper::uninstalledApps(appScan({C::uninstaller}, NamedAppsAction::reset), selection.entries),
              std::nullopt);
    EXPECT_EQ(Mapper::uninstalledApps(appScan({C::uninstaller, C::appLeftovers}, NamedAppsAction::uninstall),
                                      selection.entries),
              std::nullopt);
    EXPECT_EQ(Mapper::uninstalledApps(uninstall, {}), std::nullopt);
    EXPECT_EQ(Mapper::updatedApps(uninstall, selection.entries), std::nullopt);
    // Without a selection there are no titles to list, even though the scan is an uninstall.
    EXPECT_EQ(Mapper::confirmation(uninstall, "v", {}, std::nullopt).uninstalledApps, std::nullopt);

    const auto updates = appScan({C::appUpdates}, NamedAppsAction::lookOnly);
    // Here the appUpdates category counts, and lookOnly is enough as the action. Editor goes from
    // 1.2 to 1.3; a title the scan lacks keeps its place with both versions unset.
    EXPECT_EQ(Mapper::updatedApps(updates, selectionOf(updates, {"Editor", "Nope"}).entries),
              (std::vector<R::UpdatedApp>{{"Editor", "1.2", "1.3"}, {"Nope", std::nullopt, std::nullopt}}));
}

TEST(ResultSchemaMapperTests, ReasonsAndCleanDocuments) {
    using F = CleanupFailureReason;
    using Kind = R::Clean::Reason::Kind;
    EXPECT_EQ(Mapper::reasons({}), std::nullopt);
    // Reasons of one kind are merged where the kind first appears, and a repeated name is kept
    // once: the two appsOpen reasons become one entry with two names, ahead of unknown.
    EXPECT_EQ(
        Mapper::reasons({F::appsOpen({"Slack"}), F::unknown(), F::appsOpen({"Slack", "Mail"})}),
        (std::vector<R::Clean::Reason>{{Kind::appsOpen, Strings{"Slack", "Mail"}}, {Kind::unknown, std::nullopt}}));
    // An empty name list is written as unset, and the kinds keep the order they came in.
    EXPECT_EQ(Mapper::reasons({F::disksNotConnected({}), F::helperNotAllowed(), F::noPermission()}),
              (std::vector<R::Clean::Reason>{{Kind::disksNotConnected, std::nullopt},
                                             {Kind::helperNotAllowed, std::nullopt},
                                             {Kind::noPermission, std::nullopt}}));

    // This result has a failed node, a reason and no stop, which together make reasons appear in
    // the document. The checks after the first document take away one of the three at a time.
    CleanupTreeCleanResult result;
    result.scanID = "scan-1";
    result.freed = 10;
    result.outcomes = {{"Trash Bins", CleanupTreeCleanResult::Outcome::Status::partial, 10, 1, 5}};
    result.failedNodeIDs = {"t2"};
    result.reasons = {F::noPermission()};
    result.scanned = {C::trashBins};
    result.failureDetails = "details";
    result.freedRows = {{"Trash", 10}};

    // The module is worked out from scanned, where trashBins alone gives junkCleanup; the step is
    // passed through unchanged.
    auto document = Mapper::clean(result, R::Scan::Step{1, 2, "run"});
    EXPECT_EQ(document.reasons, (std::vector<R::Clean::Reason>{{Kind::noPermission, std::nullopt}}));
    EXPECT_EQ(document.module, R::Module::junkCleanup);
    EXPECT_EQ(document.step, (R::Scan::Step{1, 2, "run"}));
    EXPECT_EQ(document.outcomes, (std::vector<R::Clean::Outcome>{
                                     {"Trash Bins", R::Clean::Outcome::Status::partial, 10, 1, 5, std::nullopt}}));
    result.wasStopped = true;
    EXPECT_EQ(Mapper::clean(result, std::nullopt).reasons, std::nullopt);
    // Put back first, so that the missing failed node is the only cause tested next.
    result.wasStopped = false;
    result.failedNodeIDs.clear();
    EXPECT_EQ(Mapper::clean(result, std::nullopt).reasons, std::nullopt);
    result.failedNodeIDs = {"t2"};
    result.reasons.clear();
    EXPECT_EQ(Mapper::clean(result, std::nullopt).reasons, std::nullopt);
}

/// The documents the skill-host handlers build, as they write them; each reads back as the same record.
TEST(ResultSchemaMapperTests, GoldenDocuments) {
    std::vector<R::TreeNode> junkNodes;
    for (const auto& node : cachesScan().categories) {
        junkNodes.push_back(Mapper::treeNode(node));
    }

    // One app is removed and one fails, so 4000 bytes are freed and done counts 1 app, not 2.
    CleanupTreeCleanResult uninstalled;
    uninstalled.scanID = "scan-apps";
    uninstalled.freed = 4000;
    uninstalled.outcomes = {{"Editor", CleanupTreeCleanResult::Outcome::Status::succeeded, 4000, 0, 0},
                            {"Viewer", CleanupTreeCleanResult::Outcome::Status::failed, 0, 1, 100}};
    uninstalled.failedNodeIDs = {"a.viewer"};
    uninstalled.reasons = {CleanupFailureReason::appsOpen({"Viewer"})};
    uninstalled.scanned = {C::uninstaller};
    uninstalled.done = R::Done{R::CleanupAction::uninstall, R::Done::Kind::app, 1};
    const auto clean = Mapper::clean(uninstalled, std::nullopt);

    const auto updates = appScan({C::appUpdates}, NamedAppsAction::lookOnly);
    // Viewer has no version facts, so the golden text covers an update with versions and one
    // without.
    const auto confirmation =
        Mapper::confirmation(updates, "0011223344556677", {"Editor"}, selectionOf(updates, {"Editor", "Viewer"}));

    const auto encoder = R::encoder();
    const auto decoder = R::decoder();
    // golden receives the fresh text together with the file name, and what it returns is the
    // expected side. The added line break is part of the compared text.
    EXPECT_EQ(encoder.encode(junkNodes) + "\n", golden("MapperJunkNodes.json", encoder.encode(junkNodes) + "\n"));
    // Decoding back catches a field that is written but not read, which comparing texts alone
    // would miss.
    EXPECT_EQ(decoder.decode<std::vector<R::TreeNode>>(encoder.encode(junkNodes)), junkNodes);
    EXPECT_EQ(encoder.encode(clean) + "\n", golden("MapperUninstallerClean.json", encoder.encode(clean) + "\n"));
    EXPECT_EQ(R::decode<R::Clean>(encoder.encode(clean)), clean);
    EXPECT_EQ(encoder.encode(confirmation) + "\n",
              golden("MapperAppUpdatesConfirmation.json", encoder.encode(confirmation) + "\n"));
    EXPECT_EQ(decoder.decode<R::ConfirmationBlock>(encoder.encode(confirmation)), confirmation);
}

} // namespace
