#include <RuvoUIExtensions/Layout/FlowLayout.hpp>

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace RuvoUIExtensions {
namespace {

using Platform::Views::Point;
using Platform::Views::Rect;
using Platform::Views::Size;

constexpr double unbounded = std::numeric_limits<double>::infinity();

TEST(FlowLayout, ArrangesRowsByTheWrapRule) {
    struct Case {
        std::string name;
        std::vector<Size> sizes;
        double width;
        std::vector<Point> offsets;
        Size size;
    };
    const Case cases[] = {
        {"no items", {}, 100, {}, {0, 0}},
        {"three items", {{40, 20}, {40, 30}, {40, 10}}, 100, {{0, 0}, {48, 0}, {0, 38}}, {88, 48}},
        {"unbounded width", {{40, 20}, {60, 30}, {70, 10}}, unbounded, {{0, 0}, {48, 0}, {116, 0}}, {186, 30}},
        {"exact fit", {{46, 10}, {46, 10}}, 100, {{0, 0}, {54, 0}}, {100, 10}},
        {"one point more", {{46, 10}, {47, 10}}, 100, {{0, 0}, {0, 18}}, {47, 28}},
        {"wide middle item", {{40, 10}, {150, 20}, {30, 10}}, 100, {{0, 0}, {0, 18}, {0, 46}}, {150, 56}},
        {"wide first item", {{150, 20}, {30, 10}}, 100, {{0, 8}, {0, 36}}, {150, 46}},
        {"width 0", {{10, 10}, {10, 10}}, 0, {{0, 8}, {0, 26}}, {10, 36}},
        {"width 0, first item 0 wide", {{0, 10}, {10, 10}}, 0, {{0, 0}, {0, 18}}, {10, 28}},
    };
    const FlowLayout layout;
    for (const auto& c : cases) {
        const auto arrangement = layout.arrange(c.sizes, c.width);
        EXPECT_EQ(arrangement.offsets, c.offsets) << c.name;
        EXPECT_EQ(arrangement.size, c.size) << c.name;
        EXPECT_EQ(layout.sizeThatFits(c.width, c.sizes), c.size) << c.name;
    }
}

TEST(FlowLayout, AnOpenProposalIsOneRowAndTheSpacingIsTheOneGiven) {
    const std::vector<Size> sizes{{40, 20}, {40, 30}, {40, 10}};
    EXPECT_EQ(FlowLayout().sizeThatFits(std::nullopt, sizes), (Size{136, 30}));
    EXPECT_EQ(FlowLayout(0).sizeThatFits(std::nullopt, sizes), (Size{120, 30}));
    EXPECT_EQ(FlowLayout(20).arrange(sizes, 100).offsets, (std::vector<Point>{{0, 0}, {60, 0}, {0, 50}}));
}

TEST(FlowLayout, PlacementBreaksRowsAtTheBoundsWidthAndShiftsByTheirOrigin) {
    const std::vector<Size> sizes{{40, 20}, {40, 30}, {40, 10}};
    const FlowLayout layout;
    EXPECT_EQ(layout.sizeThatFits(std::nullopt, sizes).width, 136) << "the size pass saw one row";
    EXPECT_EQ(layout.placements(Rect(0, 0, 100, 48), sizes), (std::vector<Point>{{0, 0}, {48, 0}, {0, 38}}))
        << "placed in narrower bounds, the rows break again";
    EXPECT_EQ(layout.placements(Rect(10, 5, 100, 48), sizes), (std::vector<Point>{{10, 5}, {58, 5}, {10, 43}}));
    EXPECT_EQ(layout.placements(Rect(10, 5, 200, 48), sizes), (std::vector<Point>{{10, 5}, {58, 5}, {106, 5}}));
    EXPECT_TRUE(layout.placements(Rect(10, 5, 100, 48), {}).empty());
}

} // namespace
} // namespace RuvoUIExtensions
