/*
 * Checks the sideways scrolling of tables that are wider than the view. update() takes the table
 * frames and the view width and keeps the tables that overflow, each with a range and an offset of
 * its own. setOffset and scrollBy address a table by its id, while tables() is indexed by position
 * among those that scroll. The offsets then shift points between view and document coordinates.
 */
#include <RuvoDesignKit/Markdown/MarkdownTableScrolling.hpp>

#include <gtest/gtest.h>

#include <vector>

namespace RuvoDesignKit {
namespace {

using Platform::Views::Point;
using Platform::Views::Rect;

// Ids 0, 1 and 2 from top to bottom. The first is 300 wide and fits the views used here, the
// second varies, and the third is 900 wide.
std::vector<MarkdownTableGeometry> tables(double wideWidth) {
    return {{0, Rect(-1, 10, 300, 100), {}}, {1, Rect(-1, 200, wideWidth, 100), {}}, {2, Rect(-1, 400, 900, 50), {}}};
}

TEST(MarkdownTableScrolling, OnlyTablesWiderThanTheViewScrollEachWithinItsOverflow) {
    MarkdownTableScrolling scrolling;
    scrolling.update(tables(1000), 400);
    ASSERT_EQ(scrolling.tables().size(), 2U);
    EXPECT_EQ(scrolling.tables()[0].id, 1);
    // The range is the right edge less the view width: -1 + 1000 - 400 = 599, and 499 for the
    // table of 900. Position 0 holds id 1, because table 0 fits and is left out.
    EXPECT_EQ(scrolling.tables()[0].range, 599);
    EXPECT_EQ(scrolling.tables()[1].range, 499);
    EXPECT_EQ(scrolling.tables()[0].band, Rect(0, 200, 400, 100));

    EXPECT_FALSE(scrolling.setOffset(0, 10)) << "a table that fits does not scroll";
    EXPECT_TRUE(scrolling.scrollBy(1, 250));
    // 250 + 1000 is cut to the range of 599. The result tells whether the offset moved, so the
    // step at the end returns false.
    EXPECT_TRUE(scrolling.scrollBy(1, 1000));
    EXPECT_EQ(scrolling.tables()[0].offset, 599);
    EXPECT_FALSE(scrolling.scrollBy(1, 1)) << "at the end";
    EXPECT_TRUE(scrolling.scrollBy(1, -5000));
    EXPECT_EQ(scrolling.tables()[0].offset, 0);
    EXPECT_EQ(scrolling.tables()[1].offset, 0) << "each table scrolls alone";
}

TEST(MarkdownTableScrolling, AScrolledTableKeepsItsOffsetThroughLayoutsWithinItsNewRange) {
    MarkdownTableScrolling scrolling;
    scrolling.update(tables(1000), 400);
    ASSERT_TRUE(scrolling.setOffset(1, 500));
    ASSERT_TRUE(scrolling.setOffset(2, 300));
    // A wider view: the second table's range shrinks below its offset; the first's does not.
    scrolling.update(tables(1000), 500);
    // The ranges are now 499 and 399, so 500 is cut to 499 while 300 stays.
    EXPECT_EQ(scrolling.tables()[0].offset, 499);
    EXPECT_EQ(scrolling.tables()[1].offset, 300);
    // The first table now fits, and starts from its beginning once it overflows again.
    scrolling.update(tables(450), 500);
    ASSERT_EQ(scrolling.tables().size(), 1U);
    scrolling.update(tables(1000), 500);
    EXPECT_EQ(scrolling.tables()[0].offset, 0);
}

TEST(MarkdownTableScrolling, PointsInsideAScrolledTableMapByItsOffsetAndOthersStay) {
    MarkdownTableScrolling scrolling;
    scrolling.update(tables(1000), 400);
    ASSERT_TRUE(scrolling.setOffset(1, 120));
    struct Case {
        Point view;
        Point document;
        bool inTable;
    };
    // With an offset of 120, view x 50 is document x 170. The band runs from y 200 up to but not
    // including 300. The point in the last table is inside a scrolling table but does not shift,
    // as its offset is 0.
    const std::vector<Case> cases = {
        {{50, 5}, {50, 5}, false},      {{50, 60}, {50, 60}, false},   {{50, 200}, {170, 200}, true},
        {{399, 299}, {519, 299}, true}, {{50, 300}, {50, 300}, false}, {{10, 420}, {10, 420}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.view.x << "," << c.view.y);
        EXPECT_EQ(scrolling.documentPoint(c.view), c.document);
        EXPECT_EQ(scrolling.viewPoint(c.document), c.view);
        EXPECT_EQ(scrolling.tableAt(c.view) != nullptr, c.inTable);
    }
    EXPECT_EQ(scrolling.tableAt({450, 250}), nullptr) << "beside the view";
}

} // namespace
} // namespace RuvoDesignKit
