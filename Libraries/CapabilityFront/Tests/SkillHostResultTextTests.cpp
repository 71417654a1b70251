/*
 * Checks how a cleanup tree becomes a card and how that card becomes Markdown text. The tests
 * build category nodes with the shared fixtures, turn them into rows with cardRows or into whole
 * cards with levelCard and scanCard, and then compare the printed title, row lines and table.
 * Titles and single rows are compared with literals in place, the two larger tables with golden
 * texts.
 */
#include "CleanupFixtures.hpp"

#include <CapabilityFront/Cleanup/SkillHostResultText.hpp>

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using namespace CapabilityFront;
using namespace CleanupFixtures;
using AgentAbilitiesCore::CleanupResultsCard;
using AgentAbilitiesCore::SizeFormat;
using CardMark = CleanupResultsCard::Mark;

/// "<n> B", so that sums show in the tables.
const SizeFormat bytes([](std::int64_t count) { return std::to_string(count) + " B"; });

CleanupTreeNode category(std::string id, std::string title, std::vector<CleanupTreeNode> rows) {
    return parent(std::move(id), std::move(title), Level::category, std::move(rows));
}

std::vector<CleanupTreeNode> rows(int count, std::int64_t size = 10) {
    std::vector<CleanupTreeNode> rows;
    for (int index = 1; index <= count; ++index) {
        rows.push_back(row("r" + std::to_string(index), size * index, Mark::selected));
    }
    return rows;
}

// Reads only the last row, since a fold is expected there; -1 stands for no fold, so it can't be
// mistaken for a count. The list must not be empty, because back() on an empty vector is
// undefined.
std::int64_t restCount(const std::vector<CleanupResultsCard::Row>& rows) {
    const auto* more = std::get_if<CleanupResultsCard::More>(&rows.back());
    return more == nullptr ? -1 : more->count;
}

TEST(SkillHostResultTextTests, CardRowsListTenAndFoldTheRest) {
    auto ten = category("c", "C", rows(10));
    const auto tenRows = cardRows(ten, 0);
    EXPECT_EQ(tenRows.size(), 10u);
    EXPECT_EQ(restCount(tenRows), -1);

    auto eleven = category("c", "C", rows(11));
    // Ten rows stay, so the eleventh, of 110 bytes, joins the five already folded: count 1 + 5 = 6
    // and size 110 + 1000 = 1110.
    eleven.more = CleanupTreeNode::Rest{5, 1000, 0};
    const auto elevenRows = cardRows(eleven, 2);
    ASSERT_EQ(elevenRows.size(), 11u);
    EXPECT_EQ(std::get<CleanupResultsCard::More>(elevenRows.back()), (CleanupResultsCard::More{2, 6, 1000 + 110}));
    EXPECT_EQ(std::get<CleanupResultsCard::Node>(elevenRows.front()),
              (CleanupResultsCard::Node{2, CardMark::selected, "Row r1", 10, 10, false}));

    // Without listed rows the node's own rest still gives a row, here the only one.
    auto restOnly = category("c", "C", {});
    restOnly.more = CleanupTreeNode::Rest{3, 70, 0};
    EXPECT_EQ(cardRows(restOnly, 1), (std::vector<CleanupResultsCard::Row>{CleanupResultsCard::More{1, 3, 70}}));

    auto huge = category("c", "C", rows(12));
    // Rows eleven and twelve are folded. Adding 120 and 100 to a size just 5 below the limit would
    // overflow a signed integer, so the sum must stop at the maximum.
    huge.children[10].size = std::numeric_limits<std::int64_t>::max() - 5;
    huge.more = CleanupTreeNode::Rest{1, 100, 0};
    EXPECT_EQ(std::get<CleanupResultsCard::More>(cardRows(huge, 0).back()).size,
              std::numeric_limits<std::int64_t>::max());
}

TEST(SkillHostResultTextTests, TitlesOfScansAndLevels) {
    CleanupTreeLevel level;
    level.node = category("c", "C_1", rows(1));
    level.breadcrumb = {{"a", "A+", Level::category}, {"b", "[B]", Level::row}};
    const auto card = levelCard(level);
    EXPECT_EQ(cardTitleText(card.title, bytes), "A\\+ \u203A \\[B\\] \u203A C\\_1");
    level.isTop = true;
    EXPECT_EQ(cardTitleText(levelCard(level).title, bytes), "Cleanup \u2014 10 B found, 10 B selected");
    EXPECT_NE(levelCard(level).id, levelCard(level).id);
}

TEST(SkillHostResultTextTests, RowLines) {
    const SizeFormat& sizes = bytes;
    EXPECT_EQ(cardRowLine(CleanupResultsCard::More{1, 6, 2048}, sizes), "| | \u2003\u2003+6 more | 2048 B | |");
    EXPECT_EQ(cardRowLine(CleanupResultsCard::Node{0, CardMark::selected, "Caches", 30, 30, true}, sizes),
              "| \u2611 | **Caches** \u203A | 30 B | 30 B |");
    // Each depth step indents by two em spaces, so depth 2 has four; a selected size of 0 is shown
    // as a dash.
    EXPECT_EQ(cardRowLine(CleanupResultsCard::Node{2, CardMark::deselected, "a.b", 30, 0, false}, sizes),
              "| \u2610 | \u2003\u2003\u2003\u2003a\\.b | 30 B | \u2014 |");
    // A line break would end the table row and a bare pipe the cell, so CR LF becomes one space
    // and the pipe is escaped.
    EXPECT_EQ(cardRowLine(CleanupResultsCard::Node{1, CardMark::mixed, "x\r\ny|z", 30, 12, false}, sizes),
              "| \u25D0 | \u2003\u2003x y\\|z | 30 B | 12 B |");
}

/// Hostile titles, a deselected and a mixed row, a folded rest and an empty category left out.
CleanupTreeScan hostileScan() {
    auto trash = category("trash", "Trash | Bins", {row("t1", 5, Mark::deselected)});
    auto caches = category("caches", "Caches", rows(12));
    caches.children[0].title = "**bold** <b>x</b> [link](http://a.b) `code`";
    caches.children[1].title = "line\nbreak\u2028and\r\nmore";
    caches.children[2].title = "C:\\path\\_x_ #1 ~y~ !z {a} 1. -b +c";
    // The mark and the selected size are separate fields, so both are set by hand; otherwise the
    // row would be unticked yet still show 40 bytes selected.
    caches.children[3].mark = Mark::deselected;
    caches.children[3].selectedSize = 0;
    caches.children[4].mark = Mark::mixed;
    caches.children[4].selectedSize = 7;
    caches.children[5].hasChildren = true;
    caches.more = CleanupTreeNode::Rest{4, 400, 0};
    CleanupTreeNode empty;
    empty.id = "empty";
    empty.title = "Mail Attachments";
    empty.level = Level::category;
    CleanupTreeScan scan;
    scan.scanID = "4f2c";
    scan.categories = {caches, empty, trash};
    return scan;
}

TEST(SkillHostResultTextTests, TablesOfCards) {
    const auto table = cardTable(scanCard(hostileScan()), bytes);
    EXPECT_EQ(table + "\n", golden("skill_card_hostile.md", table + "\n"));
    EXPECT_EQ(table.find("Mail Attachments"), std::string::npos);

    // An empty scan still prints the title and table head, so emptiness has to be asked of
    // showsNothing, not read from the length of the text.
    const auto empty = cardTable(scanCard(CleanupTreeScan{}), bytes);
    EXPECT_EQ(empty, "**Cleanup \u2014 0 B found, 0 B selected**\n\n| | Name | Size | Selected |\n|---|---|---|---|");
    EXPECT_TRUE(showsNothing(scanCard(CleanupTreeScan{})));

    CleanupTreeLevel level;
    level.node = category("c", "Caches", rows(3));
    level.breadcrumb = {{"top", "Junk [1]", Level::category}};
    const auto levelTable = cardTable(levelCard(level), bytes);
    EXPECT_EQ(levelTable + "\n", golden("skill_card_level.md", levelTable + "\n"));
}

} // namespace
