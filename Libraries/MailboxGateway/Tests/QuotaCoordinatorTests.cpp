#include <MailboxGateway/Transport/GmailQuotaCoordinator.hpp>

#include <Platform/Concurrency/ContinuousClock.hpp>
#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace MailboxGateway {
namespace {

using Platform::Concurrency::Duration;
using Platform::Concurrency::ManualClock;
using Platform::Concurrency::Task;
constexpr auto userAction = GmailQuotaPriority::userAction;
constexpr auto background = GmailQuotaPriority::background;

/// Waits (in real time, only to let other threads catch up) until `ready()` holds.
template <typename Ready> void awaitReady(Ready ready) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!ready()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "condition never reached";
        std::this_thread::yield();
    }
}

/// A coordinator on a manual clock.
struct Bucket {
    explicit Bucket(std::int64_t budget = 200)
        : coordinator(GmailQuotaCoordinator::make(budget, GmailQuotaCoordinator::nanosecondsOf(clock), clock)) {}

    /// An acquisition on a task of its own, returned once it has parked.
    Task<void> park(std::int64_t cost, GmailQuotaPriority priority) {
        const std::size_t before = coordinator->parkedCountForTesting();
        Task<void> task([coordinator = coordinator, cost, priority] { coordinator->acquire(cost, priority); });
        awaitReady([&] { return coordinator->parkedCountForTesting() > before; });
        return task;
    }

    void advance(std::int64_t milliseconds) {
        clock->waitForSleepers(1);
        clock->advance(Duration::milliseconds(milliseconds));
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<GmailQuotaCoordinator> coordinator;
};

TEST(GmailQuotaCoordinator, AFullBucketGrantsItsBudgetThenAParkedRequestWaitsForItsRefill) {
    Bucket bucket;
    bucket.coordinator->acquire(200, userAction);
    EXPECT_EQ(bucket.coordinator->tokensForTesting(), 0);
    EXPECT_TRUE(bucket.coordinator->waitCounters().takeCounts().empty()) << "immediate grants are not counted";

    const auto waiting = bucket.park(5, userAction);
    bucket.advance(24);
    EXPECT_FALSE(waiting.isFinished());
    bucket.advance(1);
    waiting.value();

    const auto waits = bucket.coordinator->waitCounters().takeCounts();
    ASSERT_EQ(waits.size(), 1U);
    EXPECT_EQ(waits.at("user_action").acquisitions, 1);
    EXPECT_DOUBLE_EQ(waits.at("user_action").waitedSeconds, 0.025);
}

TEST(GmailQuotaCoordinator, CostsOutsideTheBucketAreChargedAsNothingOrAsTheWholeBucket) {
    Bucket bucket;
    bucket.coordinator->acquire(1000, userAction);
    EXPECT_EQ(bucket.coordinator->tokensForTesting(), 0) << "a cost above the capacity takes the full bucket";
    for (const std::int64_t cost : {0, -3}) {
        bucket.coordinator->acquire(cost, userAction);
        bucket.coordinator->acquire(cost, background);
    }
    EXPECT_EQ(bucket.coordinator->tokensForTesting(), 0);
    EXPECT_EQ(bucket.coordinator->parkedCountForTesting(), 0U);

    // Not full: the oversized request waits for a full bucket, 1 s from empty.
    const auto whole = bucket.park(1000, background);
    bucket.advance(999);
    EXPECT_FALSE(whole.isFinished());
    bucket.advance(1);
    whole.value();
    EXPECT_EQ(bucket.coordinator->tokensForTesting(), 0);
}

TEST(GmailQuotaCoordinator, UserActionsGoFirstAndNoWaiterOvertakesOneOfItsOwnQueue) {
    Bucket bucket;
    bucket.coordinator->drain();
    const auto large = bucket.park(50, userAction);
    bucket.clock->advance(Duration::milliseconds(100)); // 20 units by now, none counted yet
    const auto small = bucket.park(1, userAction);
    const auto behind = bucket.park(1, background);
    EXPECT_EQ(bucket.coordinator->parkedCountForTesting(), 3U) << "ample tokens, yet both wait behind the 50";

    bucket.advance(149);
    EXPECT_FALSE(large.isFinished());
    bucket.advance(1);
    large.value();
    EXPECT_FALSE(small.isFinished());
    bucket.advance(5);
    small.value();
    EXPECT_FALSE(behind.isFinished()) << "background comes after the user-action queue is empty";
    bucket.advance(5);
    behind.value();

    // Parked background work does not hold back a user action that fits.
    const auto backgroundWaiter = bucket.park(10, background);
    bucket.clock->advance(Duration::milliseconds(5));
    bucket.coordinator->acquire(1, userAction);
    EXPECT_FALSE(backgroundWaiter.isFinished());
    bucket.advance(50);
    backgroundWaiter.value();

    const auto waits = bucket.coordinator->waitCounters().takeCounts();
    EXPECT_EQ(waits.at("user_action").acquisitions, 2);
    EXPECT_EQ(waits.at("background").acquisitions, 2);
}

TEST(GmailQuotaCoordinator, SuspendedBackgroundWorkParksAndOneResumptionServesItInOrder) {
    Bucket bucket;
    bucket.coordinator->suspendBackground();
    bucket.coordinator->suspendBackground();
    const auto first = bucket.park(100, background);
    const auto second = bucket.park(100, background);
    const auto third = bucket.park(50, background);
    EXPECT_FALSE(bucket.coordinator->hasWakeTaskForTesting()) << "no wake-up for suspended work alone";
    bucket.coordinator->acquire(5, userAction); // user actions are served as usual

    bucket.clock->advance(Duration::milliseconds(25)); // the bucket is full again
    bucket.coordinator->resumeBackground();
    first.value();
    second.value();
    EXPECT_FALSE(third.isFinished());
    bucket.advance(250);
    third.value();
}

TEST(GmailQuotaCoordinator, DrainDelaysTheNextRequestByItsRefill) {
    Bucket bucket;
    bucket.coordinator->acquire(5, background);
    bucket.coordinator->drain();
    EXPECT_EQ(bucket.coordinator->tokensForTesting(), 0);
    const auto next = bucket.park(5, background);
    bucket.advance(24);
    EXPECT_FALSE(next.isFinished());
    bucket.advance(1);
    next.value();
}

TEST(GmailQuotaCoordinator, OnlyAClockThatMovedForwardRefills) {
    std::atomic<std::uint64_t> now = 1'000'000'000;
    const auto coordinator = GmailQuotaCoordinator::make(200, [&] { return now.load(); });
    coordinator->acquire(200, userAction);
    coordinator->acquire(0, userAction); // refills at the same reading
    EXPECT_EQ(coordinator->tokensForTesting(), 0);
    now = 500'000'000;
    coordinator->acquire(0, userAction);
    EXPECT_EQ(coordinator->tokensForTesting(), 0);
    now = 1'005'000'000; // 5 ms after the last refill, not after the reading that went back
    coordinator->acquire(0, userAction);
    EXPECT_DOUBLE_EQ(coordinator->tokensForTesting(), 1.0);
}

TEST(GmailQuotaCoordinator, ManyArrivalsLeaveOneWakeTask) {
    Bucket bucket;
    bucket.coordinator->drain();
    std::vector<Task<void>> waiting;
    for (int index = 0; index < 100; ++index) {
        waiting.push_back(Task<void>([coordinator = bucket.coordinator] { coordinator->acquire(1, background); }));
    }
    awaitReady([&] { return bucket.coordinator->parkedCountForTesting() == 100; });
    bucket.clock->waitForSleeperCount(1);
    EXPECT_TRUE(bucket.coordinator->hasWakeTaskForTesting());
    bucket.clock->advance(Duration::milliseconds(500));
    for (const auto& task : waiting) {
        task.value();
    }
    EXPECT_EQ(bucket.coordinator->waitCounters().takeCounts().at("background").acquisitions, 100);
    EXPECT_FALSE(bucket.coordinator->hasWakeTaskForTesting());
}

TEST(GmailQuotaCoordinator, ACancelledCallerIsStillServedInItsTurn) {
    Bucket bucket;
    bucket.coordinator->drain();
    const auto waiting = bucket.park(5, userAction);
    waiting.cancel();
    EXPECT_EQ(bucket.coordinator->parkedCountForTesting(), 1U);
    bucket.advance(25);
    waiting.value();
    EXPECT_EQ(bucket.coordinator->tokensForTesting(), 0);
}

TEST(GmailQuotaCoordinator, ConcurrentAcquisitionsKeepTheTokensWithinTheBucket) {
    const auto coordinator = GmailQuotaCoordinator::make(250);
    std::atomic<bool> outOfRange = false;
    coordinator->setTokenCheckForTesting([&](double tokens, double capacity) {
        if (tokens < 0 || tokens > capacity) {
            outOfRange = true;
        }
    });
    std::vector<Task<void>> tasks;
    for (int index = 0; index < 16; ++index) {
        tasks.push_back(Task<void>([coordinator, index] {
            for (int round = 0; round < 4; ++round) {
                coordinator->acquire(1 + (index * 7 + round) % 12, index % 2 == 0 ? userAction : background);
            }
        }));
    }
    for (int index = 0; index < 4; ++index) {
        coordinator->drain();
    }
    for (const auto& task : tasks) {
        task.value();
    }
    EXPECT_FALSE(outOfRange.load());
}

} // namespace
} // namespace MailboxGateway
