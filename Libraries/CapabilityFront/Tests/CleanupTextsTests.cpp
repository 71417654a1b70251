/*
 * Checks the small text pieces from which cleanup listings are put together: quoted names, counts,
 * ages, node lines, previews and the lines for folded children. It also covers trimmed, which
 * shortens a tree and adds what it drops to the rest entry. Most tests build nodes by hand and
 * compare exact strings. The last one stores a tree in a fake engine, walks down it level by level
 * and compares the joined listings with a golden file.
 */
#include "CleanupFixtures.hpp"

#include <CapabilityFront/Cleanup/CleanupTexts.hpp>

#include <AgentAbilitiesCore/Definitions/BrowseScanTool.hpp>
#include <CapabilityFront/Testing/FakeCleaningEngine.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace CapabilityFront;
using namespace CleanupFixtures;
using AgentAbilitiesCore::CleanupTreeCategory;
using AgentAbilitiesCore::CleanupTreeKind;
using AgentAbilitiesCore::ResultSchemaV2::AppFacts;
using Platform::Foundation::Date;

// A quoted name has to stay on one line and must not end its own quotation early, whatever the
// name contains.
TEST(CleanupTextsTests, QuotedNames) {
    struct Case {
        std::string name;
        std::string quoted;
    };
    // Every kind of line break becomes one space, and a carriage return with its line feed counts
    // as one break. A backslash is escaped as well as a quotation mark; otherwise a name with a
    // backslash before a mark would undo the escape. Angle brackets get a backslash, other
    // characters stay as they are, and an empty name still gives a pair of marks.
    const std::vector<Case> cases{
        {"Safari", "\"Safari\""},
        {"a\nb", "\"a b\""},
        {"a\r\nb", "\"a b\""},
        {"a\u2028b\u2029c\u0085d\ve\ff", "\"a b c d e f\""},
        {"say \"hi\"", R"("say \"hi\"")"},
        {"back\\\"slash", R"("back\\\"slash")"},
        {"<tag>", R"("\<tag\>")"},
        {"caf\u00e9 \u2014 \U0001F600", "\"caf\u00e9 \u2014 \U0001F600\""},
        {"", "\"\""},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(quotedName(testCase.name), testCase.quoted);
    }
}

TEST(CleanupTextsTests, CountsAndMinutes) {
    // Just 1 takes the singular, so 0 is plural. Digits are grouped in threes from four digits on,
    // as in 1 234.
    const std::vector<std::pair<std::int64_t, std::string>> counts{{0, "0 items"},
                                                                   {1, "1 item"},
                                                                   {2, "2 items"},
                                                                   {999, "999 items"},
                                                                   {1234, "1 234 items"},
                                                                   {12345, "12 345 items"},
                                                                   {1'000'000, "1 000 000 items"}};
    for (const auto& [count, text] : counts) {
        EXPECT_EQ(countText(count, "item"), text);
    }
    EXPECT_EQ(countText(1, "app"), "1 app");
    const auto at = Date::fromTimeIntervalSince1970(1'000'000);
    // Ages are cut down to whole minutes, not rounded: 119 seconds is still 1 minute. A negative
    // age, with the scan later than the question, reads as just now, and an hour stays in minutes.
    const std::vector<std::pair<double, std::string>> ages{
        {-30, "just now"},     {0, "just now"},        {59, "just now"},        {60, "1 minute ago"},
        {119, "1 minute ago"}, {120, "2 minutes ago"}, {3600, "60 minutes ago"}};
    for (const auto& [seconds, text] : ages) {
        EXPECT_EQ(minutesAgoText(at, Date::fromTimeIntervalSince1970(1'000'000 + seconds)), text) << seconds;
    }
}

TEST(CleanupTextsTests, NodeLines) {
    auto empty = row("e1", 0);
    // With no items the line stops after the words nothing found and gives neither a size nor a
    // node id.
    empty.itemCount = 0;
    // Partly selected, so it gets the half-filled mark and a selected amount: 10 of 10 + 5 = 15
    // bytes. Its title shows that category titles are printed without quoting or escaping, unlike
    // row titles.
    auto category = parent("c1", "System \"Junk\"", Level::category, {row("r1", 10, Mark::selected), row("r2", 5)});
    auto locked = row("r3", 7);
    // Two independent notes on one node, which also fixes their order in the line.
    locked.canBeSelected = false;
    locked.appInstalled = false;
    auto update = row("u1", 300);
    update.title = "Pages";
    update.app = AppFacts{};
    update.app->version = "13.1";
    update.app->updateVersion = "14.0";
    update.app->important = true;
    update.app->source = AppFacts::Source::appStore;
    // Without a current version the line shows a question mark in its place, while a missing
    // importance or source just drops out. The new version is still given.
    auto unknownVersion = update;
    unknownVersion.app->version.reset();
    unknownVersion.app->important.reset();
    unknownVersion.app->source.reset();
    auto installedApp = row("a1", 1);
    // An app that is installed adds no note, the same as a row where the field was not set. The
    // warning needs an explicit false.
    installedApp.appInstalled = true;
    const std::vector<std::pair<CleanupTreeNode, std::string>> cases{
        {empty, "  \u2610 \"Row e1\" \u2014 nothing found"},
        {category, "  \u25D0 System \"Junk\" \u2014 15 B, 10 B selected, 2 items \u2014 node_id c1"},
        {row("r1", 10, Mark::selected), "  \u2611 \"Row r1\" \u2014 10 B, all selected \u2014 node_id r1"},
        {locked, "  \u2610 \"Row r3\" \u2014 7 B, nothing selected (can't be selected) (its app is not on this Mac: "
                 "the user may still need it) \u2014 node_id r3"},
        {update, "  \u2610 \"Pages\" \u2014 300 B, nothing selected \u2014 update 13.1 \u2192 14.0, important, from "
                 "the App Store: the user installs it there \u2014 node_id u1"},
        {unknownVersion,
         "  \u2610 \"Pages\" \u2014 300 B, nothing selected \u2014 update ? \u2192 14.0 \u2014 node_id u1"},
        {installedApp, "  \u2610 \"Row a1\" \u2014 1 B, nothing selected \u2014 node_id a1"},
    };
    for (const auto& [node, line] : cases) {
        EXPECT_EQ(modelLine(node, "  ", sizes), line);
    }
}

TEST(CleanupTextsTests, PreviewsAndMoreLines) {
    auto five = parent("c1", "Five", Level::category,
                       {row("a", 1), row("b", 2, Mark::selected), row("c", 3), row("d", 4), row("e", 5)});
    // The preview names three children and counts the others: 5 - 3 = 2 listed ones plus the 2
    // already folded give +4 more.
    five.more = CleanupTreeNode::Rest{2, 10, 0};
    EXPECT_EQ(childrenPreview(five, sizes), "\u2610 \"Row a\" 1 B, \u2611 \"Row b\" 2 B, \u2610 \"Row c\" 3 B +4 more");
    // A category inside a category keeps its title unquoted, while the row beside it is quoted.
    // With nothing left over there is no count at the end.
    const auto two =
        parent("c2", "Two", Level::category, {parent("inner", "Inner", Level::category, {row("x", 1)}), row("y", 2)});
    EXPECT_EQ(childrenPreview(two, sizes), "\u2610 Inner 1 B, \u2610 \"Row y\" 2 B");
    // A node without children gives no preview at all, not an empty text.
    EXPECT_EQ(childrenPreview(row("z", 1), sizes), std::nullopt);
    struct Case {
        std::int64_t size;
        std::int64_t selected;
        std::string phrase;
    };
    // A selected amount at or above the size means all, and zero or less means nothing. For 0 of 0
    // both would hold, and nothing wins, so the order of those two tests matters.
    for (const auto& testCase :
         {Case{10, 10, "all selected"}, Case{10, 12, "all selected"}, Case{0, 0, "nothing selected"},
          Case{10, 4, "4 B selected"}, Case{10, 0, "nothing selected"}, Case{10, -1, "nothing selected"}}) {
        EXPECT_EQ(moreLine(3, testCase.size, testCase.selected, sizes),
                  "+3 more \u2014 " + std::to_string(testCase.size) + " B, " + testCase.phrase);
    }
}

TEST(CleanupTextsTests, Trimming) {
    auto node =
        parent("c1", std::string(100, 'C'), Level::category, {row("a", 1), row("b", 2, Mark::selected), row("c", 3)});
    // These three fields are set so that the checks can show trimmed clearing them, on the node
    // and on the children it keeps.
    node.isPlugin = true;
    node.goesWhole = true;
    node.selectedItemCount = 1;
    // The title limit counts characters and not bytes: this one has 80 characters but 81 bytes in
    // UTF-8 and must stay whole. The next one has 81 characters and is cut to 79 plus the
    // ellipsis, which makes 80 again.
    node.children[0].title = std::string(79, 'x') + "\u00e9";     // 80 characters
    node.children[1].title = std::string(80, 'y') + "\U0001F600"; // 81 characters
    node.children[1].selectedItemCount = 1;
    node.children[1].isPlugin = true;

    // A limit of 0 folds every child into the rest: 3 entries, 1 + 2 + 3 = 6 bytes, of which the 2
    // bytes of row b are selected.
    const auto none = trimmed(node, 0);
    EXPECT_TRUE(none.children.empty());
    EXPECT_EQ(none.more, (CleanupTreeNode::Rest{3, 6, 2}));
    EXPECT_EQ(none.title, node.title) << "category titles are never shortened";
    EXPECT_FALSE(none.isPlugin);
    EXPECT_FALSE(none.goesWhole);
    EXPECT_FALSE(none.selectedItemCount);

    auto withRest = node;
    withRest.more = CleanupTreeNode::Rest{1, 100, 50};
    // The folded child is added to the rest that was already there: 1 + 1 = 2 entries, 100 + 3 =
    // 103 bytes and 50 + 0 selected. Replacing the old rest would lose what an earlier trim had
    // folded.
    const auto two = trimmed(withRest, 2);
    // Asserted, not just expected, because the checks below index both children.
    ASSERT_EQ(two.children.size(), 2U);
    EXPECT_EQ(two.more, (CleanupTreeNode::Rest{2, 103, 50}));
    EXPECT_EQ(two.children[0].title, node.children[0].title);
    EXPECT_EQ(two.children[1].title, std::string(79, 'y') + "\u2026");
    EXPECT_FALSE(two.children[1].selectedItemCount);
    EXPECT_FALSE(two.children[1].isPlugin);

    // A limit equal to the child count folds nothing, and no rest of zeros is made up. The next
    // check has room to spare and leaves an existing rest unchanged.
    EXPECT_EQ(trimmed(node, 3).more, std::nullopt) << "nothing folded leaves an absent rest absent";
    EXPECT_EQ(trimmed(withRest, 10).more, withRest.more);

    CleanupTreeScan scan;
    EXPECT_EQ(largestCategoryChildCount(scan), 0U);
    // The node still has its three children after all the trimming, since trimmed works on a copy.
    // The larger count of 3 and 1 is returned, and a scan without categories gives 0.
    scan.categories = {node, parent("c2", "Two", Level::category, {row("p", 1)})};
    EXPECT_EQ(largestCategoryChildCount(scan), 3U);
}

TEST(CleanupTextsTests, LevelListings) {
    FakeCleaningEngine engine;
    // Leaf ids carry the id of their row before the slash. The true flags mark selected leaves, so
    // the cache row is partly selected, with 300 of 500 bytes, the log row fully, and the Trash
    // row not at all.
    const auto scanID = engine.storeScan(FakeCleaningEngine::TreeBuilder(CleanupTreeKind::junk)
                                             .category(CleanupTreeCategory::systemJunk, "System Junk")
                                             .row("caches", "User \"Cache\" Files", {.iconKey = "user_cache_files"})
                                             .leaf("caches/a", 300, true)
                                             .leaf("caches/b", 200)
                                             .row("logs", "User Log Files", {.iconKey = "user_log_files"})
                                             .leaf("logs/a", 50, true)
                                             .category(CleanupTreeCategory::trashBins, "Trash Bins")
                                             .row("trash", "Trash", {.iconKey = "trash"})
                                             .leaf("trash/a", 1000)
                                             .build());
    const CleanupToolNames names{"ruvo_"};
    // No node id asks for the top level. Each further call takes the id of the first child from
    // the level before, so the walk goes from the top to a category and then to a row.
    const auto top = engine.level(scanID, std::nullopt);
    // Every level is asserted before it is dereferenced, because the calls that follow read its
    // children.
    ASSERT_TRUE(top);
    std::string text = modelText(*top, sizes, names) + "\n----\n";
    const auto category = engine.level(scanID, top->node.children[0].id);
    ASSERT_TRUE(category);
    text += modelText(*category, sizes, names) + "\n----\n";
    const auto rowLevel = engine.level(scanID, category->node.children[0].id);
    ASSERT_TRUE(rowLevel);
    text += modelText(*rowLevel, sizes, names) + "\n----\n";
    // Covers the end of the walk: a copy of the row level with neither children nor a rest, marked
    // as look-only. It is changed by hand and not fetched from the engine.
    auto bare = *rowLevel;
    bare.node.children.clear();
    bare.node.more.reset();
    bare.isLookOnly = true;
    text += modelText(bare, sizes, names);
    EXPECT_EQ(text, golden("cleanup_level_listings.txt", text));
    // Checked apart from the golden file, so the hint at the end of the top level holds even when
    // that file is regenerated.
    EXPECT_TRUE(modelText(*top, sizes, names).ends_with(AgentAbilitiesCore::BrowseScanTool::Texts::topLevelHint));
}

} // namespace
