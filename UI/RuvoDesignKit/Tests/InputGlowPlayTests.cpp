#include <RuvoDesignKit/Input/InputGlowPlay.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace RuvoDesignKit {
namespace {

const double fieldPerimeter = 1168 + 32 * std::numbers::pi;

TEST(InputGlowPlay, AnIdlePlayRunsOneLapWithFullFadesAndAHold) {
    const auto play = InputGlowPlay::plan({0, 0}, fieldPerimeter);
    EXPECT_DOUBLE_EQ(play.target, fieldPerimeter);
    EXPECT_NEAR(play.duration, 2.080, 0.0005);
    EXPECT_DOUBLE_EQ(play.fade, 1);
    EXPECT_DOUBLE_EQ(play.fadeInDuration(), 0.4);
    EXPECT_NEAR(play.holdDuration(), 1.180, 0.0005);
    EXPECT_DOUBLE_EQ(play.fadeOutDuration(), 0.5);
    EXPECT_NEAR(play.fadeInDuration() + play.holdDuration() + play.fadeOutDuration(), play.duration, 1e-12);

    struct Case {
        double seconds;
        double opacity;
    };
    const Case cases[] = {{0, 0}, {0.4, 1}, {1.0, 1}, {1.5, 1}, {play.duration, 0}, {5, 0}};
    for (const auto& c : cases) {
        EXPECT_NEAR(play.value(c.seconds).opacity, c.opacity, 1e-9) << c.seconds;
    }
    // Eased: more than halfway in at half the fade-in, more than halfway out at half the fade-out.
    EXPECT_GT(play.value(0.2).opacity, 0.5);
    EXPECT_LT(play.value(play.duration - 0.25).opacity, 0.5);
    EXPECT_GT(play.value(play.duration - 0.01).opacity, 0);
    // The distance is linear at constant speed and ends on the lap.
    EXPECT_NEAR(play.value(1.0).distance, InputGlowPlay::speed, 1e-9);
    EXPECT_DOUBLE_EQ(play.value(play.duration).distance, fieldPerimeter);
}

TEST(InputGlowPlay, TheTargetDependsOnTheLapAndOnVisibility) {
    struct Case {
        Travel current;
        double target;
    };
    const double p = fieldPerimeter;
    const Case cases[] = {
        {{0, 0}, p},           // idle: one lap
        {{p, 0}, 2 * p},       // idle on a later lap
        {{300, 0.5}, 2 * p},   // visible: the rest of this lap and one more
        {{p + 300, 1}, 3 * p}, // visible on a later lap
        {{300, 0}, p},         // invisible mid-lap: the end of this lap
    };
    for (const auto& c : cases) {
        const auto play = InputGlowPlay::plan(c.current, p);
        EXPECT_DOUBLE_EQ(play.target, c.target) << c.current.distance << " " << c.current.opacity;
        EXPECT_DOUBLE_EQ(play.duration, (c.target - c.current.distance) / InputGlowPlay::speed);
    }
}

TEST(InputGlowPlay, AShortLapScalesTheFadesAndDropsTheHold) {
    // A 100 x 40 field: a lap shorter than 0.9 s.
    const auto play = InputGlowPlay::plan({0, 0}, 280);
    ASSERT_LT(play.duration, 0.9);
    EXPECT_DOUBLE_EQ(play.fade, play.duration / 0.9);
    EXPECT_DOUBLE_EQ(play.holdDuration(), 0);
    EXPECT_NEAR(play.fadeInDuration() + play.fadeOutDuration(), play.duration, 1e-12);
    EXPECT_NEAR(play.value(play.fadeInDuration()).opacity, 1, 1e-9);
}

TEST(InputGlowPlay, AReplayStartsFromTheCurrentOpacity) {
    const auto play = InputGlowPlay::plan({300, 0.7}, fieldPerimeter);
    EXPECT_DOUBLE_EQ(play.value(0).opacity, 0.7);
    EXPECT_DOUBLE_EQ(play.value(0).distance, 300);
    EXPECT_GT(play.value(0.1).opacity, 0.7);
}

TEST(InputGlowPlay, AnEmptyOutlineNeverMovesNorShows) {
    const auto play = InputGlowPlay::plan({0, 0}, 0);
    EXPECT_DOUBLE_EQ(play.target, 0);
    EXPECT_DOUBLE_EQ(play.duration, 0);
    EXPECT_DOUBLE_EQ(play.fade, 0);
    for (double s : {-1.0, 0.0, 0.5, 3.0}) {
        EXPECT_EQ(play.value(s), (Travel{0, 0})) << s;
        EXPECT_FALSE(std::isnan(play.value(s).distance));
    }
}

} // namespace
} // namespace RuvoDesignKit
