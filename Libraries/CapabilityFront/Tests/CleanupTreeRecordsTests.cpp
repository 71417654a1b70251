/*
 * Tests the records of a cleanup scan as values: the JSON they write, the totals they add up, the
 * way app names are cleaned, and how they compare and hash. nestedScan builds one filled-in scan
 * that the JSON and equality tests share, each working on its own copy. Larger outputs are
 * compared with golden files, while a single node's text is spelled out in its test.
 */
#include "CleanupFixtures.hpp"

#include <CapabilityFront/Cleanup/CleanupTreeLevel.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeScan.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeSelection.hpp>

#include <Platform/Foundation/JSONEncoder.hpp>
#include <Platform/Foundation/JSONWriter.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace CapabilityFront;
using namespace CleanupFixtures;
using AgentAbilitiesCore::CleanupTreeCategory;
using AgentAbilitiesCore::UninstallerFilters;
using Apps = CleanupTreeScan::Apps;
using Platform::Foundation::Date;

// The quarter second shows how the encoder treats a fraction; 0.25 is exact in binary, so no
// rounding enters the golden text.
const Date scannedAt = Date::fromTimeIntervalSince1970(1'767'225'600.25); // 2026-01-01T00:00:00Z and a quarter

// Builds a scan of two categories with nested children. Tests index into it, so c1 has to stay at
// categories[0].children[0], and new values here can change the golden files and the JSON spelled
// out below.
CleanupTreeScan nestedScan() {
    auto caches = parent("c1", "User Cache Files", Level::row, {row("c1.1", 300, Mark::selected), row("c1.2", 200)},
                         "user_cache_files");
    caches.summary = "Caches apps rebuild";
    // Set after parent has added up the children, so these 900 bytes stay outside the node's own
    // size: 300 + 200 gives the 500 bytes the JSON test expects.
    caches.more = CleanupTreeNode::Rest{.count = 4, .size = 900, .selectedSize = 100};
    caches.selectedItemCount = 1;
    caches.bundleID = "com.example.editor";
    caches.path = "/Users/me/Library/Caches";
    caches.isPlugin = true;
    caches.goesWhole = true;
    caches.app = AgentAbilitiesCore::ResultSchemaV2::AppFacts{.version = "2.0"};
    caches.appInstalled = false;
    // caches is copied into junk here, so a field set on it after this line would not reach the
    // scan.
    auto junk = parent("system_junk", "System Junk", Level::category, {caches});
    auto trash = parent("trash_bins", "Trash Bins", Level::category, {row("t1", 50, Mark::selected, "trash")});

    CleanupTreeScan scan;
    scan.scanID = "scan-1";
    scan.scannedAt = scannedAt;
    scan.categories = {junk, trash};
    scan.scanned = {CleanupTreeCategory::systemJunk, CleanupTreeCategory::trashBins};
    scan.filters = CleanupTreeFilters::namedApps({"Editor"}, NamedAppsAction::reset);
    scan.apps = Apps({"Editor"}, {}, {}, {}, {}, {}, {}, {}, {}, std::nullopt);
    scan.unavailableGroups = {CleanupTreeGroup::deletedUsers};
    scan.reclaimableSize = 77;
    scan.ticked =
        CleanupTreeScan::Ticked{.parts = {{CleanupTreeCategory::trashBins, row("t1", 50)}}, .resetsApp = true};
    scan.removal = CleanupRemoval::trash;
    return scan;
}

TEST(CleanupTreeRecordsTests, GoldenScanLevelAndApps) {
    const auto encoder = handlerEncoder(true);
    const auto scan = nestedScan();

    CleanupTreeScan empty;
    empty.scanID = "scan-empty";
    empty.scannedAt = scannedAt;

    CleanupTreeLevel level;
    level.scanID = "scan-1";
    level.node = scan.categories[0].children[0];
    level.breadcrumb = {{"system_junk", "System Junk", Level::category}, {"c0", "Caches", Level::row}};
    level.isTop = true;
    level.isLookOnly = true;
    level.scanned = scan.scanned;

    Apps::SimilarImages similarImages{
        .sets = 3, .photosLibrary = {.count = 5, .size = 500}, .files = {2, 20}, .photosLibraryReadable = true};
    const Apps apps({"Editor"}, {"Nothing Here"}, {"Safari"}, {"Chrome", "Firefox"}, {{"Mail Attachments", 900, 4}},
                    {"Still Here"}, {"Setup.dmg"}, {"Old App"}, {{"Editr", {"Editor", "Edit Pro"}}}, similarImages);

    const std::vector<std::pair<std::string, std::string>> cases{
        {"CleanupScanNested.json", encoder.encode(scan)},
        {"CleanupScanEmpty.json", encoder.encode(empty)},
        {"CleanupLevel.json", encoder.encode(level)},
        {"CleanupApps.json", encoder.encode(apps)},
    };
    for (const auto& [file, text] : cases) {
        // A newline is added to the encoded text because the stored text ends with one.
        EXPECT_EQ(text + "\n", golden(file, text + "\n")) << file;
    }
}

TEST(CleanupTreeRecordsTests, NodeWritesItsKeysInOrder) {
    const Platform::Foundation::JSONEncoder encoder;
    auto node = nestedScan().categories[0].children[0];
    // The fixture also sets a bundle ID, path, plugin mark, app facts and selected item count, and
    // none of them is written. The selection is mixed because one of two rows is selected, which
    // gives 300 of 500 bytes. The rows have no summary or rest, so those keys are left out.
    EXPECT_EQ(encoder.encode(node),
              R"({"node_id":"c1","title":"User Cache Files","description":"Caches apps rebuild","level":"row",)"
              R"("selection":"mixed","size_bytes":500,"selected_size_bytes":300,"item_count":2,)"
              R"("can_be_selected":true,"has_children":true,"children":[)"
              R"({"node_id":"c1.1","title":"Row c1.1","level":"row","selection":"selected","size_bytes":300,)"
              R"("selected_size_bytes":300,"item_count":1,"can_be_selected":true,"has_children":false,"children":[]},)"
              R"({"node_id":"c1.2","title":"Row c1.2","level":"row","selection":"deselected","size_bytes":200,)"
              R"("selected_size_bytes":0,"item_count":1,"can_be_selected":true,"has_children":false,"children":[]}],)"
              R"("more":{"count":4,"size_bytes":900,"selected_size_bytes":100}})");
    // Optional fields without a value drop their key altogether; searching for null rules out a
    // key written with a null value.
    node.summary.reset();
    node.more.reset();
    const auto bare = encoder.encode(node);
    EXPECT_EQ(bare.find("description"), std::string::npos);
    EXPECT_EQ(bare.find("more"), std::string::npos);
    EXPECT_EQ(bare.find("null"), std::string::npos);
}

// Children are already part of their category's size, so adding them again would count them twice.
// The sizes are set by hand after parent: 100 + 50 gives 150 and 40 + 5 gives 45, while the row's
// 999 must not show up.
TEST(CleanupTreeRecordsTests, TotalsAddTheCategoryNodesOnly) {
    CleanupTreeScan scan;
    auto a = parent("a", "A", Level::category, {row("a1", 999, Mark::selected)});
    a.size = 100;
    a.selectedSize = 40;
    auto b = parent("b", "B", Level::category, {});
    b.size = 50;
    b.selectedSize = 5;
    scan.categories = {a, b};
    EXPECT_EQ(scan.totalSize(), 150);
    EXPECT_EQ(scan.selectedSize(), 45);
    EXPECT_EQ(CleanupTreeScan{}.totalSize(), 0);
}

TEST(CleanupTreeRecordsTests, MarksAndLevelsReadTheirRawValuesExactly) {
    using Platform::Foundation::fromRawValue;
    EXPECT_EQ(fromRawValue<Mark>("mixed"), Mark::mixed);
    EXPECT_EQ(fromRawValue<Mark>("Selected"), std::nullopt);
    EXPECT_EQ(fromRawValue<Level>("row"), Level::row);
    EXPECT_EQ(fromRawValue<Level>("Category"), std::nullopt);
    EXPECT_EQ(CleanupTreeNode::symbol(Mark::selected), "\u2611");
    EXPECT_EQ(CleanupTreeNode::symbol(Mark::mixed), "\u25D0");
    EXPECT_EQ(CleanupTreeNode::symbol(Mark::deselected), "\u2610");
}

TEST(CleanupTreeRecordsTests, NodeInitialiserTakesSelectedItemCountAfterMore) {
    // The arguments are positional, and several neighbours share a type, so a swap would still
    // compile. Differing values reveal it: 3 items against 2 selected ones, and true for isPlugin
    // beside false for goesWhole.
    const CleanupTreeNode node("n", "N", std::nullopt, Level::row, Mark::mixed, 10, 4, 3, true, false, {},
                               CleanupTreeNode::Rest{1, 2, 3}, 2, "icon", "bundle", true, false, "/p", std::nullopt,
                               true);
    EXPECT_EQ(node.selectedItemCount, 2);
    EXPECT_EQ(node.more, (CleanupTreeNode::Rest{1, 2, 3}));
    EXPECT_EQ(node.iconKey, "icon");
    EXPECT_TRUE(node.isPlugin);
    EXPECT_FALSE(node.goesWhole);
    EXPECT_EQ(node.appInstalled, true);
}

TEST(CleanupTreeRecordsTests, AppsCleanTheirNames) {
    const std::string longName(100, 'x');
    // White space is trimmed and runs of it shrink to one space. A name left empty, such as blanks
    // or a lone control character, is dropped. The 100 x's come out as 79 plus an ellipsis, 80
    // characters in all.
    const Apps apps({"  Editor\t Pro ", " \n\t", longName}, {"\x01"}, {}, {}, {}, {}, {}, {"Old"}, {}, std::nullopt);
    EXPECT_EQ(apps.found, (std::vector<std::string>{"Editor Pro", std::string(79, 'x') + "\u2026"}));
    EXPECT_TRUE(apps.notFound.empty());
    EXPECT_EQ(apps.inTrash, (std::vector<std::string>{"Old"}));
}

TEST(CleanupTreeRecordsTests, SimilarKeysThatCleanAlikeMerge) {
    const std::string shared(79, 'k');
    struct Case {
        std::string name;
        std::map<std::string, std::vector<std::string>> given;
        std::map<std::string, std::vector<std::string>> expected;
    };
    // Lists that meet under one cleaned key are joined in the order of the raw map keys, not
    // sorted. "Big  App" sorts before "Big App" because a space precedes A, which gives B, A.
    // Likewise the empty key comes first, then the tab, then the space: three, two, one.
    const std::vector<Case> cases{
        {"white-space runs", {{"Big  App", {"B"}}, {"Big App", {"A"}}}, {{"Big App", {"B", "A"}}}},
        {"79 shared past 80",
         {{shared + "aaaa", {"first"}}, {shared + "bbbb", {"second"}}},
         {{shared + "\u2026", {"first", "second"}}}},
        {"all empty under the empty key",
         {{" ", {"one"}}, {"\t\n", {"two"}}, {"", {"three"}}},
         {{"", {"three", "two", "one"}}}},
        {"emptied list stays", {{"Tool", {" ", "\x02"}}}, {{"Tool", {}}}},
        {"names cleaned", {{"A", {" x  y ", "z"}}}, {{"A", {"x y", "z"}}}},
    };
    for (const auto& c : cases) {
        const Apps apps({}, {}, {}, {}, {}, {}, {}, {}, c.given, std::nullopt);
        EXPECT_EQ(apps.similar, c.expected) << c.name;
    }
}

TEST(CleanupTreeRecordsTests, JunkCleanupCards) {
    CleanupTreeLevel level;
    level.scanned = {CleanupTreeCategory::systemJunk, CleanupTreeCategory::trashBins};
    level.isTop = true;
    EXPECT_TRUE(level.isJunkCleanupCard());
    EXPECT_TRUE(level.isHostCard());
    // Off the top level, a junk level is a host card only once its node has the trash icon.
    level.isTop = false;
    EXPECT_FALSE(level.isHostCard());
    level.node.iconKey = "trash";
    EXPECT_TRUE(level.isHostCard());

    CleanupTreeLevel uninstaller;
    uninstaller.scanned = {CleanupTreeCategory::uninstaller};
    uninstaller.isTop = true;
    EXPECT_FALSE(uninstaller.isJunkCleanupCard());
    EXPECT_FALSE(uninstaller.isHostCard());
    uninstaller.uninstallsNamedApps = true;
    EXPECT_TRUE(uninstaller.isHostCard());
    // Switched off again so that the plugin filter alone has to make this a host card.
    uninstaller.uninstallsNamedApps = false;
    uninstaller.appFilters = UninstallerFilters{.plugins = true};
    EXPECT_TRUE(uninstaller.isHostCard());
}

TEST(CleanupTreeRecordsTests, EqualValuesHashAlike) {
    const auto a = nestedScan();
    auto b = nestedScan();
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<CleanupTreeScan>{}(a), std::hash<CleanupTreeScan>{}(b));
    b.categories[0].children[0].goesWhole = false;
    EXPECT_NE(a, b);
    // Hashes of unequal values may collide in general; these fixed values are expected not to,
    // which shows that a deeply nested field feeds the hash.
    EXPECT_NE(std::hash<CleanupTreeScan>{}(a), std::hash<CleanupTreeScan>{}(b));
    auto c = nestedScan();
    c.apps->similar["x"] = {};
    EXPECT_NE(a, c);
    EXPECT_NE(std::hash<CleanupTreeScan>{}(a), std::hash<CleanupTreeScan>{}(c));

    CleanupTreeSelection s1{"scan", "0123456789abcdef", {{"Junk", 5, true, {{"Caches", 5}}}}};
    auto s2 = s1;
    EXPECT_EQ(std::hash<CleanupTreeSelection>{}(s1), std::hash<CleanupTreeSelection>{}(s2));
    s2.entries[0].groups[0].selectedSize = 6;
    EXPECT_NE(s1, s2);
}

} // namespace
