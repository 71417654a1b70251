#include <RuvoUIExtensions/Effects/DebouncedHoverModifier.hpp>

#include <Platform/Concurrency/MainRunLoop.hpp>
#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Views/Animation.hpp>
#include <Platform/Views/Transaction.hpp>

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace RuvoUIExtensions {
namespace {

using Platform::Concurrency::Duration;
using Platform::Concurrency::MainRunLoop;
using Platform::Concurrency::ManualClock;
using Platform::Views::Animation;
using Platform::Views::Transaction;

const Duration delay = Duration::milliseconds(200);

/// A modifier on a manual clock that records each delivery and the animation it came in.
struct Fixture {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::vector<bool> delivered;
    std::vector<std::optional<Animation>> animations;
    DebouncedHoverModifier modifier{delay,
                                    [this](bool hovering) {
                                        delivered.push_back(hovering);
                                        animations.push_back(Transaction::current().animation);
                                    },
                                    clock};

    /// Changes the hover state and waits until its delivery sleeps.
    void hover(bool hovering) {
        modifier.hoverChanged(hovering);
        clock->waitForSleeperCount(1);
    }
    /// Runs the main thread until `count` deliveries arrived, then lets the latest task end.
    void settle(std::size_t count) {
        MainRunLoop::main().runUntil([&] { return delivered.size() >= count; });
        (void)modifier.hoverTask()->result();
        MainRunLoop::main().runUntilIdle();
    }
};

TEST(DebouncedHoverModifier, EnteringAndStayingDeliversTrueOnceAfterTheDelay) {
    Fixture fixture;
    fixture.hover(true);
    fixture.clock->advance(delay - Duration::milliseconds(1));
    MainRunLoop::main().runUntilIdle();
    EXPECT_TRUE(fixture.delivered.empty());
    EXPECT_EQ(fixture.clock->sleeperCount(), 1U);
    fixture.clock->advance(Duration::milliseconds(1));
    fixture.settle(1);
    EXPECT_EQ(fixture.delivered, std::vector<bool>{true});
    EXPECT_EQ(fixture.animations, std::vector<std::optional<Animation>>{Animation::defaultAnimation()});
    EXPECT_TRUE(fixture.modifier.hoverTask()->isFinished()) << "the finished delivery stays stored";
    MainRunLoop::main().runUntilIdle();
    EXPECT_EQ(fixture.delivered.size(), 1U);
}

TEST(DebouncedHoverModifier, EachChangeWithinTheDelayCancelsThePendingStateAndRestartsTheWait) {
    struct Case {
        const char* name;
        bool first;
        bool second;
    };
    for (const auto& c : {Case{"enter and leave: false, though true never arrived", true, false},
                          Case{"leave and re-enter: true once more, never false", false, true}}) {
        Fixture fixture;
        fixture.hover(c.first);
        const auto first = *fixture.modifier.hoverTask();
        fixture.clock->advance(delay / 2);
        fixture.hover(c.second);
        EXPECT_TRUE(first.isCancelled()) << c.name;
        EXPECT_FALSE(first.result().has_value()) << c.name << ": ended by its cancellation";

        fixture.clock->advance(delay / 2);
        MainRunLoop::main().runUntilIdle();
        EXPECT_TRUE(fixture.delivered.empty()) << c.name << ": one delay after the second change, not the first";
        fixture.clock->advance(delay / 2);
        fixture.settle(1);
        EXPECT_EQ(fixture.delivered, std::vector<bool>{c.second}) << c.name;
    }
}

TEST(DebouncedHoverModifier, AChangeAfterTheSleepEndedStillStopsTheDeliveryOnTheMainThread) {
    Fixture fixture;
    fixture.hover(true);
    const auto first = *fixture.modifier.hoverTask();
    fixture.clock->advance(delay);
    // The pointer leaves before the main thread has run the first delivery's job; the cancelled task stops waiting
    // for it, and the job, when it runs, delivers nothing.
    fixture.modifier.hoverChanged(false);
    (void)first.result();
    MainRunLoop::main().runUntilIdle();
    EXPECT_TRUE(fixture.delivered.empty());
    fixture.clock->waitForSleeperCount(1);
    fixture.clock->advance(delay);
    fixture.settle(1);
    EXPECT_EQ(fixture.delivered, std::vector<bool>{false});
}

TEST(DebouncedHoverModifier, AZeroDelayStillDefersTheCallToALaterMainThreadJob) {
    auto clock = std::make_shared<ManualClock>();
    std::vector<bool> delivered;
    DebouncedHoverModifier modifier(
        Duration::zero(), [&](bool hovering) { delivered.push_back(hovering); }, clock);
    modifier.hoverChanged(true);
    EXPECT_TRUE(delivered.empty()) << "not inside the hover handler";
    MainRunLoop::main().runUntil([&] { return !delivered.empty(); });
    EXPECT_EQ(delivered, std::vector<bool>{true});
}

TEST(DebouncedHoverModifier, ADeliveryWaitingWhenTheModifierGoesStillHappens) {
    auto clock = std::make_shared<ManualClock>();
    auto delivered = std::make_shared<std::vector<bool>>();
    std::optional<Platform::Concurrency::Task<void>> task;
    {
        DebouncedHoverModifier modifier(
            delay,
            [weak = std::weak_ptr(delivered)](bool hovering) {
                if (auto target = weak.lock()) {
                    target->push_back(hovering);
                }
            },
            clock);
        modifier.hoverChanged(true);
        task = modifier.hoverTask();
        clock->waitForSleeperCount(1);
    }
    clock->advance(delay);
    MainRunLoop::main().runUntil([&] { return !delivered->empty(); });
    (void)task->result();
    EXPECT_EQ(*delivered, std::vector<bool>{true});
}

} // namespace
} // namespace RuvoUIExtensions
