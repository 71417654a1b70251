#include <RuvoUIExtensions/Effects/CardPressPushModifier.hpp>

#include <Platform/Concurrency/MainRunLoop.hpp>
#include <Platform/Views/Transaction.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace RuvoUIExtensions {
namespace {

using Platform::Concurrency::MainRunLoop;
using Platform::Views::Animation;
using Platform::Views::Size;
using Platform::Views::Transaction;

TEST(CardPressPushModifier, PushedScaleFollowsTheDiagonalWithinItsLimits) {
    struct Case {
        std::string name;
        Size size;
        double scale;
    };
    const Case cases[] = {
        {"a small card is held at the lower limit", {100, 100}, 0.98},
        {"three points off a 500-point diagonal", {300, 400}, 0.994},
        {"two points off a large card", {1000, 1000}, 1 - 2 / 1414.2135623730951},
        {"a huge card is held at the upper limit", {3000, 4000}, 0.999},
        {"four points up to a 200-point diagonal", {120, 160}, 0.98},
        {"an unmeasured view does not move", {0, 0}, 1},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(CardPressPushModifier::pushedScale(c.size), c.scale, 1e-12) << c.name;
    }
    EXPECT_NEAR(CardPressPushModifier::pushedScale({1000, 1000}), 0.99859, 1e-5);
}

TEST(CardPressPushModifier, AnimationsAreThePressEaseOutAndTheReleaseSpring) {
    EXPECT_EQ(CardPressPushModifier::pressAnimation(), Animation::easeOut(0.12));
    EXPECT_EQ(CardPressPushModifier::releaseAnimation(), Animation::spring(0.35, 0.55, 0));
    EXPECT_EQ(&CardPressPushModifier::pressAnimation(), &CardPressPushModifier::pressAnimation()) << "made once";
}

/// Each change of the pressed state with the transaction's animation it came in.
struct Recorder {
    struct Change {
        bool pressed;
        double scale;
        std::optional<Animation> animation;
        friend bool operator==(const Change&, const Change&) = default;
    };
    std::vector<Change> changes;

    explicit Recorder(CardPressPushModifier& modifier) {
        modifier.onChange([this, &modifier] {
            changes.push_back({modifier.isPressed(), modifier.scale(), Transaction::current().animation});
        });
    }
};

TEST(CardPressPushModifier, APressPushesInAndSpringsBackWithoutARelease) {
    CardPressPushModifier modifier;
    modifier.setSize({100, 100});
    Recorder recorder(modifier);

    modifier.dragChanged();
    EXPECT_TRUE(modifier.isPressed());
    EXPECT_TRUE(modifier.hasPokedThisGesture());
    EXPECT_DOUBLE_EQ(modifier.scale(), 0.98);
    MainRunLoop::main().runUntilIdle();
    EXPECT_FALSE(modifier.isPressed()) << "sprung back while the pointer is still down";
    EXPECT_TRUE(modifier.hasPokedThisGesture());
    EXPECT_EQ(recorder.changes, (std::vector<Recorder::Change>{
                                    {true, 0.98, CardPressPushModifier::pressAnimation()},
                                    {false, 1, CardPressPushModifier::releaseAnimation()},
                                }));

    modifier.dragChanged();
    modifier.dragChanged();
    MainRunLoop::main().runUntilIdle();
    EXPECT_EQ(recorder.changes.size(), 2U) << "dragging on within one press never pokes again";

    modifier.dragEnded();
    EXPECT_FALSE(modifier.hasPokedThisGesture());
    modifier.dragChanged();
    EXPECT_TRUE(modifier.isPressed()) << "a new press pokes again";
    MainRunLoop::main().runUntilIdle();
    EXPECT_EQ(recorder.changes.size(), 4U);
}

TEST(CardPressPushModifier, AReleaseWhilePushingInOnlyClearsThePokedFlag) {
    CardPressPushModifier modifier;
    modifier.setSize({300, 400});
    Recorder recorder(modifier);
    modifier.dragChanged();
    modifier.dragEnded();
    EXPECT_TRUE(modifier.isPressed()) << "the press animation runs on";
    EXPECT_FALSE(modifier.hasPokedThisGesture());
    EXPECT_EQ(recorder.changes.size(), 1U);
    MainRunLoop::main().runUntilIdle();
    ASSERT_EQ(recorder.changes.size(), 2U);
    EXPECT_EQ(recorder.changes[1], (Recorder::Change{false, 1, CardPressPushModifier::releaseAnimation()}));
}

TEST(CardPressPushModifier, AnUnmeasuredViewKeepsItsScaleWhilePressedAndTheSpringBackOutlivesNoModifier) {
    std::optional<CardPressPushModifier> modifier(std::in_place);
    modifier->dragChanged();
    EXPECT_TRUE(modifier->isPressed());
    EXPECT_EQ(modifier->scale(), 1);
    modifier.reset();
    EXPECT_NO_FATAL_FAILURE(MainRunLoop::main().runUntilIdle());
}

} // namespace
} // namespace RuvoUIExtensions
