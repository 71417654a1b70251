#include <Platform/Views/Rect.hpp>

#include <gtest/gtest.h>

namespace Platform::Views {
namespace {

TEST(Rect, StandardizedFlipsNegativeSidesAndEdgesReadTheStandardisedRectangle) {
    struct Case {
        Rect rect;
        Rect standardized;
        double minX, midX, maxX, minY, midY, maxY;
    };
    const Case cases[] = {
        {{10, 20, 30, 40}, {10, 20, 30, 40}, 10, 25, 40, 20, 40, 60},
        {{40, 20, -30, 40}, {10, 20, 30, 40}, 10, 25, 40, 20, 40, 60},
        {{10, 60, 30, -40}, {10, 20, 30, 40}, 10, 25, 40, 20, 40, 60},
        {{40, 60, -30, -40}, {10, 20, 30, 40}, 10, 25, 40, 20, 40, 60},
        {{5, 5, 0, 0}, {5, 5, 0, 0}, 5, 5, 5, 5, 5, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect.origin.x << "," << c.rect.origin.y << " " << c.rect.size.width << "x"
                                        << c.rect.size.height);
        EXPECT_EQ(c.rect.standardized(), c.standardized);
        EXPECT_EQ(c.rect.minX(), c.minX);
        EXPECT_EQ(c.rect.midX(), c.midX);
        EXPECT_EQ(c.rect.maxX(), c.maxX);
        EXPECT_EQ(c.rect.minY(), c.minY);
        EXPECT_EQ(c.rect.midY(), c.midY);
        EXPECT_EQ(c.rect.maxY(), c.maxY);
    }
    EXPECT_NE(Rect(40, 20, -30, 40), Rect(10, 20, 30, 40)) << "equality is exact, not of the standardised forms";
}

TEST(Rect, ContainsCountsTheMinimumEdgesInAndTheMaximumEdgesOut) {
    struct Case {
        Point point;
        bool inside;
    };
    const Case cases[] = {
        {{10, 20}, true},  {{25, 40}, true},     {{39.999, 59.999}, true}, {{40, 30}, false},
        {{20, 60}, false}, {{9.999, 30}, false}, {{20, 19.999}, false},    {{40, 60}, false},
    };
    for (const Rect rect : {Rect(10, 20, 30, 40), Rect(40, 60, -30, -40)}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y << " in " << rect.size.width);
            EXPECT_EQ(rect.contains(c.point), c.inside);
        }
    }
    EXPECT_FALSE(Rect(5, 5, 0, 0).contains({5, 5})) << "an empty rectangle holds nothing";
}

} // namespace
} // namespace Platform::Views
