/*
 * Tests the two parts that give index work its thread and its rhythm: an executor that works
 * through submitted items one at a time, and a scheduler that ticks at once and then at a fixed
 * interval. Latches hold an item or tick at a known point, so that cancelling, stopping or
 * restarting meets it while queued or running and not by luck of timing. The scheduler tests run
 * on a manual clock, where a test waits until the scheduler sleeps before it moves the time.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/running/IndexTickScheduler.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/running/IndexWorkExecutor.hpp>

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/ConcurrencyMisuseError.hpp>
#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

using namespace CapabilityFront;
using Platform::Concurrency::CancellationError;
using Platform::Concurrency::Duration;
using Platform::Concurrency::ManualClock;
using Platform::Concurrency::Task;
using Token = IndexWorkExecutor::Token;

/// A one-way flag that threads wait for.
class Latch {
public:
    void open() {
        std::lock_guard guard(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // The flag is checked under the mutex, so a thread that arrives after open() returns at once
    // and no wake-up is lost.
    void wait() {
        std::unique_lock guard(mutex_);
        changed_.wait(guard, [&] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
};

/// Counts calls and lets a test wait for a count.
class Counter {
public:
    void add() {
        std::lock_guard guard(mutex_);
        ++count_;
        changed_.notify_all();
    }
    // Returns at the given count or above it, so a test that must rule out extra ticks also
    // compares count() afterwards.
    void waitFor(int count) {
        std::unique_lock guard(mutex_);
        changed_.wait(guard, [&] { return count_ >= count; });
    }
    int count() {
        std::lock_guard guard(mutex_);
        return count_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int count_ = 0;
};

TEST(IndexWorkExecutor, CancelPendingMarksTheRunningItemAndSkipsTheQueuedOnes) {
    IndexWorkExecutor executor("test.indexWork");
    // Cancelling an idle executor, even twice, is allowed and must not affect items submitted
    // later.
    executor.cancelPending();
    executor.cancelPending();

    Latch started, release;
    std::atomic<bool> sawCancelled = false, bRan = false;
    Token a = executor.submit([&](const Token& token) {
        started.open();
        release.wait();
        sawCancelled = token->isCancelled();
    });
    Token b = executor.submit([&](const Token&) { bRan = true; });
    // Once started is open, a occupies the executor and b can only be queued, which makes the
    // count of two certain.
    started.wait();
    EXPECT_EQ(executor.outstandingCount(), 2u);
    executor.cancelPending();
    // The count falls to zero at once although a is still blocked in its work: cancelled items are
    // no longer outstanding. To know that the work has really ended, call waitUntilIdle().
    EXPECT_EQ(executor.outstandingCount(), 0u);
    release.open();
    executor.waitUntilIdle();
    EXPECT_TRUE(sawCancelled);
    EXPECT_FALSE(bRan);
    EXPECT_TRUE(a->isCancelled()) << "tokens stay cancelled after their item finished";
    EXPECT_TRUE(b->isCancelled());

    // Cancelling applies to the items present at that moment; a later one gets a fresh token and
    // runs.
    Token later = executor.submit([](const Token&) {});
    executor.waitUntilIdle();
    EXPECT_FALSE(later->isCancelled());
    EXPECT_EQ(executor.outstandingCount(), 0u);
}

TEST(IndexWorkExecutor, WaitUntilIdleWaitsForEarlierItemsAndRefusesItsOwnThread) {
    IndexWorkExecutor executor("test.indexWork");
    executor.waitUntilIdle();
    std::atomic<bool> finished = false;
    executor.submit([&](const Token&) { finished = true; });
    executor.waitUntilIdle();
    EXPECT_TRUE(finished);

    // An item that waited for the executor to become idle would wait for itself, so the call
    // throws instead of hanging. The error is caught inside the item and carried out for the test
    // to examine.
    std::exception_ptr inside;
    executor.submit([&](const Token&) {
        try {
            executor.waitUntilIdle();
        } catch (...) {
            inside = std::current_exception();
        }
    });
    executor.waitUntilIdle();
    // Rethrowing a null exception pointer is undefined, so the test must stop here if nothing was
    // caught.
    ASSERT_TRUE(inside);
    EXPECT_THROW(std::rethrow_exception(inside), Platform::Concurrency::ConcurrencyMisuseError);
}

TEST(IndexWorkExecutor, RunGivesTheWorksValueOrError) {
    IndexWorkExecutor executor("test.indexWork");
    EXPECT_EQ(executor.run([](const Token&) { return 7; }), 7);
    // An exception from the work reaches the caller of run() with its own type.
    EXPECT_THROW(executor.run([](const Token&) -> int { throw std::runtime_error("no"); }), std::runtime_error);
    executor.run([](const Token&) {});
    executor.waitUntilIdle(); // the caller is resumed before its token is forgotten
    EXPECT_EQ(executor.outstandingCount(), 0u);
}

TEST(IndexWorkExecutor, RunCancelledWhileQueuedFailsAtOnceAndNeverRuns) {
    IndexWorkExecutor executor("test.indexWork");
    Latch started, release;
    // This item blocks the executor, so that the caller's item below stays queued until release
    // opens.
    executor.submit([&](const Token&) {
        started.open();
        release.wait();
    });
    started.wait();
    std::atomic<bool> ran = false;
    Task<int> caller([&] { return executor.run([&](const Token&) { return ran = true, 1; }); });
    // The blocker counts as one and the caller's item as the second. Cancelling before the count
    // is two would test a caller that had not queued anything yet.
    while (executor.outstandingCount() < 2) {
        std::this_thread::yield(); // the caller has registered its item
    }
    caller.cancel();
    // The result must arrive while the blocker still holds the executor; if run() waited for its
    // turn in the queue, this line would hang, because release opens only afterwards.
    auto result = caller.result();
    ASSERT_FALSE(result.has_value());
    EXPECT_THROW(std::rethrow_exception(result.error()), CancellationError);
    release.open();
    executor.waitUntilIdle();
    EXPECT_FALSE(ran);
    EXPECT_EQ(executor.outstandingCount(), 0u);
}

TEST(IndexWorkExecutor, RunCancelledWhileWorkingGetsTheWorksOwnResult) {
    IndexWorkExecutor executor("test.indexWork");
    Latch started, release;
    Task<int> caller([&] {
        return executor.run([&](const Token& token) {
            started.open();
            release.wait();
            // 42 shows two things at once: the cancellation reached the token, and run() still
            // returned the value of work that had already begun instead of throwing
            // CancellationError.
            return token->isCancelled() ? 42 : 0;
        });
    });
    started.wait();
    caller.cancel();
    release.open();
    EXPECT_EQ(caller.result().value(), 42);
}

TEST(IndexWorkExecutor, RunFromACancelledTaskFailsWithoutRunning) {
    IndexWorkExecutor executor("test.indexWork");
    std::atomic<bool> ran = false;
    Task<int> caller([&] {
        // The task cancels itself first, so run() meets a cancellation that is already in place,
        // with no race against another thread.
        Platform::Concurrency::TaskContext::current().cancel();
        return executor.run([&](const Token&) { return ran = true, 1; });
    });
    auto result = caller.result();
    ASSERT_FALSE(result.has_value());
    EXPECT_THROW(std::rethrow_exception(result.error()), CancellationError);
    executor.waitUntilIdle();
    EXPECT_FALSE(ran);
    EXPECT_EQ(executor.outstandingCount(), 0u);
}

TEST(IndexTickScheduler, LeewayIsATenthOfTheIntervalAtMostAMinuteInWholeMilliseconds) {
    // The leeway is cut down, not rounded: 12.3456 s gives 1.23456 s and so 1234 ms, and 0.0015 s
    // gives 0. For 601 s a tenth would be 60.1 s, which the limit brings to 60 s.
    const std::pair<double, std::int64_t> cases[] = {{1200, 60'000}, {300, 30'000}, {601, 60'000},
                                                     {1, 100},       {0.0015, 0},   {12.3456, 1234}};
    for (const auto& [interval, milliseconds] : cases) {
        EXPECT_EQ(IndexTickScheduler(interval).leeway(), Duration::milliseconds(milliseconds)) << interval;
    }
    // The interval must be positive and finite, and 1e300 shows that a finite value can still be
    // too large.
    for (double bad : {0.0, -1.0, std::numeric_limits<double>::infinity(), std::nan(""), 1e300}) {
        EXPECT_THROW(IndexTickScheduler{bad}, std::invalid_argument) << bad;
    }
}

class IndexTickSchedulerTest : public ::testing::Test {
protected:
    // The scheduler is declared last and therefore destroyed first, while the counter its handler
    // uses still exists.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Counter ticks;
    IndexTickScheduler scheduler{1200, clock};
};

TEST_F(IndexTickSchedulerTest, TicksAtOnceThenEveryInterval) {
    scheduler.onTick([&] { ticks.add(); });
    scheduler.start();
    ticks.waitFor(1);
    // Time may move only once the scheduler is asleep; otherwise its sleep could begin after the
    // advance and end too late.
    clock->waitForSleepers(1);
    // 1199 s is one second short of the interval, so the count must stay at one; the next second
    // completes 1200.
    clock->advance(Duration::seconds(std::int64_t{1199}));
    clock->waitForSleepers(1);
    EXPECT_EQ(ticks.count(), 1);
    clock->advance(Duration::seconds(std::int64_t{1}));
    ticks.waitFor(2);
    clock->waitForSleepers(1);
    clock->advance(Duration::seconds(std::int64_t{1200}));
    ticks.waitFor(3);
}

TEST_F(IndexTickSchedulerTest, EachStartTicksAtOnceAndTheHandlerSurvivesStop) {
    scheduler.onTick([&] { ticks.add(); });
    scheduler.start();
    ticks.waitFor(1);
    scheduler.start();
    ticks.waitFor(2);
    clock->waitForSleepers(1);
    scheduler.stop();
    // The handler is not set again, so the third tick proves that stop() kept it.
    scheduler.start();
    ticks.waitFor(3);
    clock->waitForSleepers(1);
    clock->advance(Duration::seconds(std::int64_t{1200}));
    ticks.waitFor(4);
    clock->waitForSleepers(1);
    // Three starts give three ticks and the interval gives one more. A series left over from an
    // earlier start would have raised the count further.
    EXPECT_EQ(ticks.count(), 4) << "one series after the restarts";
}

TEST_F(IndexTickSchedulerTest, TheHandlerMayStopAndRestartItsScheduler) {
    // The first tick restarts the scheduler from inside its own handler, which causes the second
    // tick, and that one stops it. Neither call may wait for the running tick, or the handler
    // would wait for itself.
    scheduler.onTick([&] {
        ticks.add();
        if (ticks.count() == 1) {
            scheduler.start();
        } else {
            scheduler.stop();
        }
    });
    scheduler.start();
    ticks.waitFor(2);
    scheduler.onTick(nullptr);
    EXPECT_EQ(ticks.count(), 2);
}

TEST_F(IndexTickSchedulerTest, TicksNeverOverlapAcrossARestart) {
    // A repeating task stands for the serial timer queue; what must hold is that one tick at a time runs.
    std::mutex mutex;
    std::condition_variable changed;
    int running = 0;
    int mostAtOnce = 0;
    bool release = false;
    scheduler.onTick([&] {
        {
            std::unique_lock guard(mutex);
            ++running;
            mostAtOnce = std::max(mostAtOnce, running);
            changed.notify_all();
            // The first tick holds on until the restart's own first tick has had every chance to start.
            changed.wait(guard, [&] { return release; });
            --running;
        }
        ticks.add();
    });
    scheduler.start();
    {
        std::unique_lock guard(mutex);
        changed.wait(guard, [&] { return running == 1; });
    }
    std::thread restarting([&] { scheduler.start(); });
    // start() has returned while the first tick is still held, so a restart does not wait for a
    // running tick.
    restarting.join();
    {
        const std::scoped_lock guard(mutex);
        release = true;
    }
    changed.notify_all();
    ticks.waitFor(2);
    // The second tick finds release already set and passes straight through; mostAtOnce would be 2
    // if it had entered while the first was still inside.
    const std::scoped_lock guard(mutex);
    EXPECT_EQ(mostAtOnce, 1);
}

} // namespace
