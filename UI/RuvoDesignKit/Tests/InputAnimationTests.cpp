/*
 * Drives the glow animation of an input field with a manual clock, so that each play can be
 * sampled at exact times without waiting. A changed trigger value counts a shake and starts a
 * play; value() then derives distance and opacity from the time elapsed. Distance accumulates over
 * plays and comes to rest on whole laps, so each test compares against multiples of the field's
 * perimeter.
 */
#include <RuvoDesignKit/Input/InputAnimation.hpp>

#include <Platform/Concurrency/ManualClock.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <numbers>

namespace RuvoDesignKit {
namespace {

using Platform::Concurrency::Duration;
using Platform::Concurrency::ManualClock;

// Outline of a 600 x 48 field with corner radius 16: the straight parts are 2 * (600 - 32) + 2 *
// (48 - 32) = 1168, and the four quarter circles add 2 * pi * 16, about 1268.5 in all.
const double fieldPerimeter = 1168 + 32 * std::numbers::pi;

struct InputAnimationTest : testing::Test {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    void advance(double seconds) { clock->advance(Duration::seconds(seconds)); }
};

TEST_F(InputAnimationTest, TheFirstTriggerValuePlaysNothing) {
    InputAnimation animation({600, 48}, 16, 7, clock);
    EXPECT_EQ(animation.shakes(), 0);
    EXPECT_FALSE(animation.isPlaying());
    // The animation was built with 7, so setting 7 again is no change and starts nothing.
    animation.setTrigger(7);
    EXPECT_EQ(animation.shakes(), 0);
    advance(1);
    EXPECT_EQ(animation.value(), (Travel{0, 0}));
}

TEST_F(InputAnimationTest, OnePlayFadesInHoldsAndEndsFadedOnAWholeLap) {
    InputAnimation animation({600, 48}, 16, 0, clock);
    animation.setTrigger(1);
    EXPECT_EQ(animation.shakes(), 1);
    EXPECT_TRUE(animation.isPlaying());
    EXPECT_EQ(animation.value(), (Travel{0, 0}));
    struct Case {
        double at;
        double opacity;
    };
    const Case cases[] = {{0.4, 1}, {1.0, 1}, {1.5, 1}};
    double elapsed = 0;
    for (const auto& c : cases) {
        // The cases hold times since the trigger while the clock moves by differences: 0.4, then
        // 0.6, then 0.5 seconds.
        advance(c.at - elapsed);
        elapsed = c.at;
        EXPECT_NEAR(animation.value().opacity, c.opacity, 1e-9) << c.at;
        EXPECT_NEAR(animation.value().distance, c.at * InputGlowPlay::speed, 1e-6) << c.at;
    }
    // One lap takes just over 2.080 s, so at 2.081 s the play has only just ended.
    advance(2.081 - elapsed);
    EXPECT_FALSE(animation.isPlaying());
    EXPECT_EQ(animation.value(), (Travel{fieldPerimeter, 0}));

    // The next idle play starts where this one ended and runs one more lap.
    animation.setTrigger(2);
    advance(3);
    EXPECT_EQ(animation.value(), (Travel{2 * fieldPerimeter, 0}));
}

TEST_F(InputAnimationTest, AReplayMidPlayStaysLitAndEndsOneLapLaterWithoutGoingBack) {
    InputAnimation animation({600, 48}, 16, 0, clock);
    animation.setTrigger(1);
    advance(0.5);
    animation.setTrigger(2);
    EXPECT_EQ(animation.shakes(), 2);
    double previous = animation.value().distance;
    EXPECT_NEAR(previous, 0.5 * InputGlowPlay::speed, 1e-6);
    // Read after the second trigger, so this is the length of the replay, which covers the rest of
    // the first lap and one more.
    const double end = animation.play()->duration;
    for (double t = 0.01; t < end; t += 0.01) {
        advance(0.01);
        const auto value = animation.value();
        EXPECT_GT(value.opacity, 0) << t;
        EXPECT_GE(value.distance, previous) << t;
        previous = value.distance;
    }
    // Moves past the end, since the loop stops just short of it.
    advance(1);
    EXPECT_EQ(animation.value(), (Travel{2 * fieldPerimeter, 0}));
}

TEST_F(InputAnimationTest, AnEmptyFieldPlaysNothingVisible) {
    InputAnimation animation({0, 0}, 16, 0, clock);
    animation.setTrigger(1);
    EXPECT_FALSE(animation.isPlaying());
    for (int step = 0; step < 5; ++step) {
        EXPECT_EQ(animation.value(), (Travel{0, 0}));
        advance(0.3);
    }
}

TEST_F(InputAnimationTest, ANewBorderKeepsTheRunningPlay) {
    InputAnimation animation({600, 48}, 16, 0, clock);
    animation.setTrigger(1);
    advance(1);
    const auto before = animation.value();
    animation.setBorder({400, 48}, 16);
    EXPECT_EQ(animation.value(), before);
    EXPECT_TRUE(animation.isPlaying());
    // The distance and opacity carry over unchanged, but the frame is laid out on the new outline.
    EXPECT_EQ(animation.frame(), InputGlowFrame::make(BorderPath({400, 48}, 16), before));
}

} // namespace
} // namespace RuvoDesignKit
