#include <RuvoDesignKit/Input/BorderPath.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace RuvoDesignKit {
namespace {

using Platform::Views::Point;
using Platform::Views::Size;

constexpr double pi = std::numbers::pi;

TEST(BorderPath, TheRadiusIsClampedToHalfEitherSideAndToZero) {
    struct Case {
        Size size;
        double radius;
        double clamped;
    };
    const Case cases[] = {
        {{600, 48}, 16, 16}, {{600, 48}, 30, 24}, {{20, 48}, 30, 10}, {{600, 48}, -5, 0}, {{0, 0}, 16, 0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(BorderPath(c.size, c.radius).radius(), c.clamped) << c.size.width << "x" << c.size.height;
    }
}

TEST(BorderPath, SidesRunClockwiseFromTheTopLeft) {
    const BorderPath path({600, 48}, 16);
    const std::array<BorderPath::Side, 4> expected{{
        {{16, 0}, {1, 0}, 568},
        {{600, 16}, {0, 1}, 16},
        {{584, 48}, {-1, 0}, 568},
        {{0, 32}, {0, -1}, 16},
    }};
    EXPECT_EQ(path.sides(), expected);
    EXPECT_NEAR(path.perimeter(), 1168 + 32 * pi, 1e-9);
    EXPECT_NEAR(path.perimeter(), 1268.53, 0.01);
}

TEST(BorderPath, DistanceZeroIsTheMiddleOfTheTopLeftArcHeadingUpAndRight) {
    const BorderPath path({600, 48}, 16);
    const auto position = path.point(0);
    const double c = 16 - 16 * std::cos(pi / 4);
    EXPECT_NEAR(position.point.x, c, 1e-9);
    EXPECT_NEAR(position.point.y, c, 1e-9);
    EXPECT_NEAR(position.tangent.dx, std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(position.tangent.dy, -std::sqrt(0.5), 1e-9);
    // The inward normal points down and to the right, into the field.
    EXPECT_GT(position.inwardNormal().dx, 0);
    EXPECT_GT(position.inwardNormal().dy, 0);
}

TEST(BorderPath, PointsFollowSidesAndCornersAndWrapBothWays) {
    const BorderPath path({600, 48}, 16);
    const double q = 8 * pi; // one corner arc
    const double p = path.perimeter();
    struct Case {
        double distance;
        Point point;
        BorderPath::Vector tangent;
    };
    const Case cases[] = {
        {q / 2, {16, 0}, {1, 0}},        // start of the top side
        {q / 2 + 100, {116, 0}, {1, 0}}, // on the top side
        {q / 2 + 568 + q / 2,
         {600 - 16 + 16 * std::sin(pi / 4), 16 - 16 * std::cos(pi / 4)},
         {std::cos(pi / 4), std::sin(pi / 4)}},              // middle of the top-right corner
        {q / 2 + 568 + q + 8, {600, 24}, {0, 1}},            // on the right side
        {q / 2 + 568 + q + 16 + q + 68, {516, 48}, {-1, 0}}, // on the bottom side
        {q / 2 + p, {16, 0}, {1, 0}},                        // one lap later
        {q / 2 - 3 * p, {16, 0}, {1, 0}},                    // laps back
        {-263.6, {}, {}},                                    // a tail offset: checked on the outline below
    };
    for (const auto& c : cases) {
        const auto position = path.point(c.distance);
        EXPECT_NEAR(std::hypot(position.tangent.dx, position.tangent.dy), 1, 1e-9) << c.distance;
        if (c.distance == -263.6) {
            const auto same = path.point(c.distance + p);
            EXPECT_NEAR(position.point.x, same.point.x, 1e-9);
            EXPECT_NEAR(position.point.y, same.point.y, 1e-9);
            continue;
        }
        EXPECT_NEAR(position.point.x, c.point.x, 1e-9) << c.distance;
        EXPECT_NEAR(position.point.y, c.point.y, 1e-9) << c.distance;
        EXPECT_NEAR(position.tangent.dx, c.tangent.dx, 1e-9) << c.distance;
        EXPECT_NEAR(position.tangent.dy, c.tangent.dy, 1e-9) << c.distance;
    }
}

TEST(BorderPath, EveryPointLiesOnTheOutlineAndMovesContinuously) {
    const BorderPath path({600, 48}, 16);
    const double p = path.perimeter();
    auto onOutline = [](Point point) {
        // The distance from the inner rectangle [16, 584] x [16, 32] is the radius.
        const double dx = std::max({16 - point.x, 0.0, point.x - 584});
        const double dy = std::max({16 - point.y, 0.0, point.y - 32});
        return std::hypot(dx, dy);
    };
    Point previous = path.point(-p).point;
    for (int step = -1000; step <= 1000; ++step) {
        const double s = step * p / 1000;
        const auto point = path.point(s).point;
        EXPECT_NEAR(onOutline(point), 16, 1e-9) << s;
        EXPECT_LE(std::hypot(point.x - previous.x, point.y - previous.y), p / 1000 + 1e-9) << s;
        previous = point;
    }
}

TEST(BorderPath, ACapsulePassesFromOneHalfCircleIntoTheNext) {
    const BorderPath path({600, 48}, 30);
    EXPECT_DOUBLE_EQ(path.radius(), 24);
    EXPECT_DOUBLE_EQ(path.sides()[1].length, 0);
    EXPECT_DOUBLE_EQ(path.sides()[3].length, 0);
    const double q = 12 * pi;
    // Along the right half circle (two corner arcs and the empty side between them), then the left one.
    for (double s = q / 2 + 552 + 0.5; s < q / 2 + 552 + 2 * q; s += 1) {
        const auto point = path.point(s).point;
        EXPECT_NEAR(std::hypot(point.x - 576, point.y - 24), 24, 1e-9) << s;
        EXPECT_GE(point.x, 576 - 1e-9);
    }
    for (double s = q / 2 + 552 + 2 * q + 552 + 0.5; s < path.perimeter() + q / 2; s += 1) {
        const auto point = path.point(s).point;
        EXPECT_NEAR(std::hypot(point.x - 24, point.y - 24), 24, 1e-9) << s;
        EXPECT_LE(point.x, 24 + 1e-9);
    }
}

TEST(BorderPath, AnEmptyOutlineAnswersTheFirstSide) {
    const BorderPath path({0, 0}, 16);
    EXPECT_DOUBLE_EQ(path.perimeter(), 0);
    for (double s : {0.0, 10.0, -263.6}) {
        EXPECT_EQ(path.point(s), (BorderPath::Position{{0, 0}, {1, 0}}));
    }
    // Square corners: no arcs, no division by a zero radius.
    const BorderPath square({100, 40}, 0);
    EXPECT_EQ(square.point(100), (BorderPath::Position{{100, 0}, {1, 0}}));
    EXPECT_EQ(square.point(120).point, (Point{100, 20}));
    EXPECT_EQ(square.point(120).tangent, (BorderPath::Vector{0, 1}));
}

} // namespace
} // namespace RuvoDesignKit
