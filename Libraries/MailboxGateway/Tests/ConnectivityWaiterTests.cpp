/*
 * Drives NWPathConnectivityWaiter with fake path monitors and a manual clock, so that path updates
 * and the passing of time happen when a test makes them happen. Most waits run in a Task: the test
 * blocks until the monitor has started and the timer sleeps on the clock, then sends an update,
 * advances the clock or cancels, and reads the answer from the task. That order matters, since the
 * test and the wait run side by side.
 */
#include <MailboxGateway/Testing/FakePathMonitor.hpp>
#include <MailboxGateway/Transport/GmailConnectivityWaiter.hpp>

#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/Concurrency/TaskContext.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <thread>

namespace MailboxGateway {
namespace {

using Platform::Concurrency::Duration;
using Platform::Concurrency::ManualClock;
using Platform::Concurrency::Task;
using Testing::FakePathMonitorMaker;

// Members are initialized in declaration order, so the clock and the monitors must stay above the
// waiter, whose initializer reads both.
struct Waiting {
    explicit Waiting(std::optional<bool> initialUpdate = std::nullopt)
        : monitors(initialUpdate), waiter(monitors.maker(), clock) {}

    Task<bool> wait(double timeout) {
        // The task captures this, so a Waiting has to outlive its tasks; the tests declare it
        // first, which destroys it last.
        return Task<bool>([this, timeout] { return waiter.waitForConnectivity(timeout); });
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    FakePathMonitorMaker monitors;
    NWPathConnectivityWaiter waiter;
};

TEST(NWPathConnectivityWaiter, AnswersByTheFirstSatisfiedPathOrTheTimeLimit) {
    {
        SCOPED_TRACE("up at start");
        Waiting waiting(true);
        EXPECT_TRUE(waiting.waiter.waitForConnectivity(8));
        // A lower bound is enough here: the monitor must have been cancelled, and a repeated
        // cancel does no harm to the check.
        EXPECT_GE(waiting.monitors.monitors().at(0)->cancelCount(), 1U);
        waiting.clock->waitForSleeperCount(0); // the timer is gone
    }
    {
        SCOPED_TRACE("unsatisfied, then satisfied within the limit");
        Waiting waiting;
        const auto answer = waiting.wait(8);
        waiting.monitors.waitForStartedMonitors(1);
        const auto monitor = waiting.monitors.monitors().at(0);
        // An unsatisfied update must not end the wait; only the later satisfied one may.
        monitor->send(false);
        // The timer has to be on the clock before time moves, or the advance would not count
        // against it.
        waiting.clock->waitForSleepers(1);
        // Seven of the eight seconds pass, so the limit is still one second away when the
        // satisfied path arrives.
        waiting.clock->advance(Duration::seconds(std::int64_t{7}));
        monitor->send(true);
        EXPECT_TRUE(answer.value());
        EXPECT_GE(monitor->cancelCount(), 1U);
        waiting.clock->waitForSleeperCount(0);
    }
    {
        SCOPED_TRACE("never satisfied");
        Waiting waiting(false);
        const auto answer = waiting.wait(300);
        waiting.monitors.waitForStartedMonitors(1);
        waiting.clock->waitForSleepers(1);
        // The limit of 300 seconds is 300,000 ms: after 299,999 the wait must still be open, and
        // the last millisecond ends it.
        waiting.clock->advance(Duration::milliseconds(299'999));
        EXPECT_FALSE(answer.isFinished());
        waiting.clock->advance(Duration::milliseconds(1));
        EXPECT_FALSE(answer.value());
        EXPECT_GE(waiting.monitors.monitors().at(0)->cancelCount(), 1U);
    }
}

TEST(NWPathConnectivityWaiter, CancellationAnswersFalseAndTearsTheWaitDown) {
    {
        SCOPED_TRACE("during the wait");
        Waiting waiting(false);
        const auto answer = waiting.wait(300);
        waiting.monitors.waitForStartedMonitors(1);
        waiting.clock->waitForSleepers(1);
        answer.cancel();
        EXPECT_FALSE(answer.value());
        EXPECT_GE(waiting.monitors.monitors().at(0)->cancelCount(), 1U);
        waiting.clock->waitForSleeperCount(0);
    }
    {
        SCOPED_TRACE("before the wait");
        Waiting waiting(true);
        const auto answer = Task<bool>([&] {
            // Cancelling from within the task's own body makes it certain that the cancellation
            // precedes the wait; a cancel from the test's thread could come too late. The path is
            // up, so a true answer would show that the cancellation was ignored.
            Platform::Concurrency::TaskContext::current().cancel();
            return waiting.waiter.waitForConnectivity(300);
        });
        EXPECT_FALSE(answer.value());
        EXPECT_EQ(waiting.monitors.monitors().at(0)->startCount(), 0U) << "the monitor is never started";
        EXPECT_EQ(waiting.clock->sleeperCount(), 0U) << "no timer is scheduled";
    }
}

TEST(NWPathConnectivityWaiter, AZeroTimeLimitFiresAtOnceUnlessAnUpdateCameFirst) {
    // A negative limit must act like zero. The clock is not advanced here, so a waiter that slept
    // for its time-out would never return.
    for (const double timeout : {0.0, -5.0}) {
        Waiting down;
        EXPECT_FALSE(down.waiter.waitForConnectivity(timeout));
        Waiting up(true);
        EXPECT_TRUE(up.waiter.waitForConnectivity(timeout)) << "the first update is queued before the time-out";
    }
}

TEST(NWPathConnectivityWaiter, AnUpdateAndTheTimeOutTogetherGiveOneAnswer) {
    // Which of the two threads wins differs from round to round, so the race is repeated to meet
    // both orders.
    for (int round = 0; round < 50; ++round) {
        Waiting waiting;
        const auto answer = waiting.wait(1);
        waiting.monitors.waitForStartedMonitors(1);
        waiting.clock->waitForSleepers(1);
        std::thread update([&] { waiting.monitors.monitors().at(0)->send(true); });
        waiting.clock->advance(Duration::seconds(std::int64_t{1}));
        update.join();
        (void)answer.value(); // either answer; a second resumption would end the program
        EXPECT_GE(waiting.monitors.monitors().at(0)->cancelCount(), 1U);
    }
}

TEST(NWPathConnectivityWaiter, ConcurrentWaitsHaveTheirOwnMonitors) {
    Waiting waiting;
    const auto first = waiting.wait(10);
    const auto second = waiting.wait(10);
    waiting.monitors.waitForStartedMonitors(2);
    waiting.monitors.monitors().at(0)->send(true);
    // The tasks start side by side, so it is unknown which wait owns monitor 0. The loop therefore
    // ends when either one finishes.
    while (!first.isFinished() && !second.isFinished()) {
        std::this_thread::yield();
    }
    EXPECT_NE(first.isFinished(), second.isFinished()) << "one satisfied path answers one wait";
    waiting.clock->waitForSleepers(1);
    // Ten seconds is the full limit of the wait still open, which now answers false while the
    // other has answered true.
    waiting.clock->advance(Duration::seconds(std::int64_t{10}));
    EXPECT_NE(first.value(), second.value());
    EXPECT_EQ(waiting.monitors.monitors().size(), 2U);
}

} // namespace
} // namespace MailboxGateway
