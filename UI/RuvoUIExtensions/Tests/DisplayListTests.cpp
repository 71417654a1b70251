#include <RuvoUIExtensions/Displays/DisplayList.hpp>
#include <RuvoUIExtensions/Geometry/Geometry.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace RuvoUIExtensions {
namespace {

using Platform::Views::Point;
using Platform::Views::Rect;
using Platform::Views::Size;

class FakeDisplayList final : public DisplayList {
public:
    explicit FakeDisplayList(std::vector<Display> displays, std::uint32_t mainID = 0)
        : displays_(std::move(displays)), mainID_(mainID) {}
    std::vector<Display> displays() const override { return displays_; }
    std::uint32_t mainDisplayID() const override { return mainID_; }

private:
    std::vector<Display> displays_;
    std::uint32_t mainID_;
};

Display display(std::uint32_t id, Rect frame, std::optional<Rect> visible = std::nullopt) {
    return {id, frame, visible.value_or(frame)};
}

TEST(DockPosition, LeftIsTestedBeforeRightAndBottom) {
    const Rect frame{0, 0, 1000, 800};
    const struct {
        std::string name;
        Rect visible;
        bool leading, trailing, bottom;
        DockPosition position;
    } cases[] = {
        {"no Dock side", frame, false, false, false, DockPosition::unknown},
        {"bottom", {0, 70, 1000, 705}, false, false, true, DockPosition::bottom},
        {"left and bottom reduced", {60, 40, 940, 735}, true, false, true, DockPosition::left},
        {"right and bottom reduced", {0, 40, 940, 735}, false, true, true, DockPosition::right},
        {"left and right reduced", {60, 0, 880, 775}, true, true, false, DockPosition::left},
        {"only the top reduced (menu bar)", {0, 0, 1000, 775}, false, false, false, DockPosition::unknown},
    };
    for (const auto& c : cases) {
        const Display d = display(1, frame, c.visible);
        EXPECT_EQ(d.isDockPresentOnLeadingSide(), c.leading) << c.name;
        EXPECT_EQ(d.isDockPresentOnTrailingSide(), c.trailing) << c.name;
        EXPECT_EQ(d.isDockPresentOnBottom(), c.bottom) << c.name;
        EXPECT_EQ(d.dockPosition(), c.position) << c.name;
    }
    const std::unordered_set<DockPosition> positions{DockPosition::bottom, DockPosition::left, DockPosition::right,
                                                     DockPosition::unknown, DockPosition::left};
    EXPECT_EQ(positions.size(), 4u);
    EXPECT_NE(std::hash<DockPosition>{}(DockPosition::left), std::hash<DockPosition>{}(DockPosition::right));
}

TEST(DisplayList, NeighboursTouchAnEdgeWithinLessThanAPointAndOverlapVertically) {
    const Display main = display(1, {0, 0, 1000, 800});
    const struct {
        std::string name;
        Display other;
        bool leading, trailing;
    } cases[] = {
        {"to the right", display(2, {1000, 0, 800, 600}), false, true},
        {"to the left", display(2, {-800, 100, 800, 600}), true, false},
        {"stacked exactly above, same left edge", display(2, {0, 800, 1000, 800}), false, false},
        {"left edges 0.5 apart, overlapping", display(2, {0.5, 200, 400, 300}), true, false},
        {"left edges 1 apart", display(2, {1, 200, 400, 300}), false, false},
        {"to the right but entirely below", display(2, {1000, -600, 800, 600}), false, false},
        {"to the right, a gap of 1.5", display(2, {1001.5, 0, 800, 600}), false, false},
    };
    for (const auto& c : cases) {
        const FakeDisplayList list({main, c.other});
        EXPECT_EQ(hasNeighborOnLeadingSide(list, main), c.leading) << c.name;
        EXPECT_EQ(hasNeighborOnTrailingSide(list, main), c.trailing) << c.name;
    }
    EXPECT_FALSE(hasNeighborOnLeadingSide(FakeDisplayList({main}), main)) << "the display itself is skipped";
}

TEST(DisplayList, ContainmentAndTheNearestDisplay) {
    const Display left = display(1, {0, 0, 100, 100});
    const Display right = display(2, {200, 0, 100, 100});
    const FakeDisplayList list({left, right});
    const struct {
        Point point;
        std::optional<std::uint32_t> containing, nearest;
    } cases[] = {
        {{0, 0}, 1, 1},       // minimum edges belong to the display
        {{100, 50}, {}, 1},   // maximum edges do not
        {{199.9, 50}, {}, 2}, // outside both: the nearer centre
        {{150, 50}, {}, 1},   // equal distance: the earlier one
        {{250, 99.99}, 2, 2}, {{-1000, -1000}, {}, 1},
    };
    for (const auto& c : cases) {
        const auto containing = screen(list, c.point);
        const auto nearest = nearestScreen(list, c.point);
        EXPECT_EQ(containing ? std::optional(containing->screenID) : std::nullopt, c.containing)
            << c.point.x << "," << c.point.y;
        ASSERT_TRUE(nearest.has_value());
        EXPECT_EQ(nearest->screenID, c.nearest) << c.point.x << "," << c.point.y;
    }
    EXPECT_FALSE(nearestScreen(FakeDisplayList({}), {0, 0}).has_value());
    EXPECT_FALSE(screen(FakeDisplayList({}), {0, 0}).has_value());
}

TEST(DisplayList, PrimaryDisplayAndCoordinateConversions) {
    const Display secondary = display(7, {-1280, 100, 1280, 1024});
    const Display primary = display(3, {0, 0, 1440, 900});
    EXPECT_EQ(primaryDisplay(FakeDisplayList({secondary, primary}, 7)), primary) << "origin (0, 0) first";
    EXPECT_EQ(primaryDisplay(FakeDisplayList({display(4, {0, 0.5, 10, 10}), secondary}, 7)), secondary)
        << "fallback to the main identifier";
    EXPECT_FALSE(primaryDisplay(FakeDisplayList({secondary}, 9)).has_value());

    const FakeDisplayList list({secondary, primary}, 3);
    // (0, 0, w, h) on the primary display is itself.
    EXPECT_EQ(globalTopLeftRect(list, {0, 0, 200, 100}, primary.frame), Rect(0, 0, 200, 100));
    // The secondary display's top lies 1124 above the primary's bottom, so 224 above its top.
    EXPECT_EQ(globalTopLeftRect(list, {10, 20, 30, 40}, secondary.frame), Rect(-1270, -204, 30, 40));
    EXPECT_EQ(cocoaRect(list, {10, 20, 30, 40}), Rect(10, 840, 30, 40));
    // Without a primary display: the given display's height, and 0.
    const FakeDisplayList none({}, 0);
    EXPECT_EQ(globalTopLeftRect(none, {10, 20, 30, 40}, {100, 50, 500, 400}), Rect(110, -30, 30, 40));
    EXPECT_EQ(cocoaRect(none, {10, 20, 30, 40}), Rect(10, -60, 30, 40));
}

TEST(Geometry, MeasuresAndFloatPairs) {
    EXPECT_DOUBLE_EQ(distance({1, 2}, {4, 6}), 5);
    EXPECT_EQ(center(Rect{10, 20, 30, -40}), (Point{25, 0}));
    EXPECT_EQ(centered(Rect{0, 0, 30, 40}, {100, 100}), Rect(85, 80, 30, 40));
    const double wide = 0.1;
    EXPECT_EQ(simd(Point{wide, 2}), (Float2{0.1f, 2.0f}));
    EXPECT_EQ(simd(Size{3, wide}), (Float2{3.0f, 0.1f}));
    EXPECT_EQ(point(Float2{0.1f, 2}), (Point{static_cast<double>(0.1f), 2}));
    EXPECT_EQ(size(Float2{3, 0.1f}), (Size{3, static_cast<double>(0.1f)}));
}

} // namespace
} // namespace RuvoUIExtensions
