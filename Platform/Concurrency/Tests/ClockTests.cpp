#include <Platform/Concurrency/ContinuousClock.hpp>
#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <latch>

namespace Platform::Concurrency {
namespace {

const auto second = Duration::seconds(std::int64_t(1));

TEST(ManualClockTests, AdvanceWakesTheSleepersWhoseDeadlineItReaches) {
    ManualClock clock;
    std::atomic<int> woken{0};
    Task early([&] {
        clock.sleepFor(second);
        ++woken;
    });
    Task late([&] {
        clock.sleepUntil(clock.now() + 3 * second);
        ++woken;
    });
    clock.waitForSleepers(2);
    clock.advance(second);
    early.value();
    EXPECT_EQ(clock.sleeperCount(), 1u);
    EXPECT_FALSE(late.isFinished());
    clock.advance(-5 * second); // the clock never goes back
    clock.advanceTo(clock.now() + 2 * second);
    late.value();
    EXPECT_EQ(woken, 2);
    EXPECT_EQ(clock.now(), Clock::Instant{3 * second});
}

TEST(ManualClockTests, WaitsForTheSleeperWithAGivenDeadline) {
    ManualClock clock;
    Task other([&] { clock.sleepFor(second); });
    clock.waitForSleepers(1);
    std::atomic<bool> seen{false};
    Task watcher([&] {
        clock.waitForSleeperUntil(Clock::Instant{3 * second});
        seen = true;
    });
    Task target([&] { clock.sleepFor(3 * second); });
    watcher.value();
    EXPECT_TRUE(seen);
    clock.advance(3 * second);
    other.value();
    target.value();
}

TEST(ManualClockTests, APassedDeadlineReturnsAtOnce) {
    ManualClock clock(Clock::Instant{10 * second});
    clock.sleepUntil(Clock::Instant{second});
    clock.sleepFor(Duration::zero());
    clock.sleepFor(-second);
    EXPECT_EQ(clock.sleeperCount(), 0u);
}

TEST(ClockTests, SleepsThrowAtOnceWhenCancelled) {
    ManualClock manual;
    ContinuousClock continuous;
    for (const Clock* clock : {static_cast<const Clock*>(&manual), static_cast<const Clock*>(&continuous)}) {
        std::latch cancelled(1);
        Task alreadyCancelled([&] {
            cancelled.wait();
            clock->sleepFor(Duration::zero()); // even a sleep that would not wait
        });
        alreadyCancelled.cancel();
        cancelled.count_down();
        EXPECT_THROW(alreadyCancelled.value(), CancellationError);

        std::latch sleeping(1);
        Task duringSleep([&] {
            sleeping.count_down();
            clock->sleepFor(Duration::seconds(std::int64_t(3600)));
        });
        sleeping.wait();
        duringSleep.cancel();
        EXPECT_THROW(duringSleep.value(), CancellationError);
    }
}

TEST(ContinuousClockTests, NowMovesForwardAndShortSleepsEnd) {
    auto clock = ContinuousClock::shared();
    auto start = clock->now();
    clock->sleepUntil(start - second);
    clock->sleepFor(Duration::attoseconds(1));
    EXPECT_GE(clock->now() - start, Duration::attoseconds(1));
    EXPECT_EQ(ContinuousClock::shared(), clock);
}

} // namespace
} // namespace Platform::Concurrency
