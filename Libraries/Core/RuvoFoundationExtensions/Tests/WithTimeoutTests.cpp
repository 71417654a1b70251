#include <RuvoFoundationExtensions/WithTimeout.hpp>

#include <Platform/Concurrency/ContinuousClock.hpp>
#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/Concurrency/TaskLocal.hpp>

#include "SequenceTestSupport.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <memory>
#include <string>

namespace RuvoFoundationExtensions {
namespace {

using Platform::Concurrency::CancellationError;
using Platform::Concurrency::Duration;
using Platform::Concurrency::ManualClock;
using Platform::Concurrency::Task;

using Testing::Boom;

/// An operation that ignores cancellation: it ends only when released. `finish()` releases it and waits until it is
/// gone, whether it ran (in its detached task) or was dropped unstarted.
struct BlockedOperation {
    struct Gone {
        std::shared_ptr<std::latch> latch;
        ~Gone() { latch->count_down(); }
    };
    std::shared_ptr<std::latch> release = std::make_shared<std::latch>(1);
    std::shared_ptr<std::latch> gone = std::make_shared<std::latch>(1);
    std::shared_ptr<std::atomic<bool>> started = std::make_shared<std::atomic<bool>>(false);

    auto operation() const {
        return [release = release, started = started, guard = std::make_shared<Gone>(gone)] {
            *started = true;
            release->wait();
            return 99;
        };
    }
    void finish() const {
        release->count_down();
        gone->wait();
    }
};

TEST(WithTimeoutTests, TheHandOverGivesTheContinuationOutOnceAndRemembersAnEarlyCancellation) {
    using HandOver = detail::TimeoutHandOver<int>;
    enum class Step { store, take, cancel };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<bool> outcomes; // store: stored; take and cancel: a continuation came out
    };
    const Case cases[] = {
        {"result first", {Step::store, Step::take, Step::cancel}, {true, true, false}},
        {"cancellation first", {Step::store, Step::cancel, Step::take}, {true, true, false}},
        {"cancellation before the store", {Step::cancel, Step::store, Step::take}, {false, false, false}},
        {"nothing stored yet", {Step::take, Step::store, Step::take}, {false, true, true}},
    };
    for (const auto& c : cases) {
        HandOver handOver;
        std::vector<bool> outcomes;
        // A real continuation, resumed by whoever takes it, so none is dropped unresumed.
        int value = Platform::Concurrency::withCheckedThrowingContinuation<int>([&](auto continuation) {
            for (auto step : c.steps) {
                switch (step) {
                case Step::store:
                    outcomes.push_back(handOver.store(continuation));
                    break;
                case Step::take:
                case Step::cancel: {
                    auto taken = step == Step::take ? handOver.take() : handOver.cancel();
                    outcomes.push_back(taken.has_value());
                    break;
                }
                }
            }
            continuation.resume(1);
        });
        EXPECT_EQ(value, 1) << c.name;
        EXPECT_EQ(outcomes, c.outcomes) << c.name;
    }
}

TEST(WithTimeoutTests, OutcomesOnAManualClock) {
    enum class Outcome { value, boom, cancelled };
    struct Case {
        const char* name;
        double seconds;
        bool operationBlocks; // else it answers at once
        bool operationThrows;
        bool advanceClock; // advance past the limit once the timer sleeps
        Outcome expected;
    };
    const Case cases[] = {
        {"value first", 10, false, false, false, Outcome::value},
        {"error first", 10, false, true, false, Outcome::boom},
        {"limit first", 1.5, true, false, true, Outcome::cancelled},
        {"zero limit", 0, true, false, false, Outcome::cancelled},
        {"negative limit", -3, true, false, false, Outcome::cancelled},
    };
    for (const auto& c : cases) {
        ManualClock clock;
        BlockedOperation blocked;
        Task call([&] {
            if (c.operationBlocks) {
                return withTimeout(c.seconds, clock, blocked.operation());
            }
            return withTimeout(c.seconds, clock, [fail = c.operationThrows] {
                if (fail) {
                    throw Boom();
                }
                return 7;
            });
        });
        if (c.advanceClock) {
            clock.waitForSleepers(1);
            EXPECT_FALSE(call.isFinished()) << c.name;
            clock.advance(Duration::seconds(c.seconds));
        }
        auto result = call.result();
        switch (c.expected) {
        case Outcome::value:
            EXPECT_EQ(result, 7) << c.name;
            break;
        case Outcome::boom:
            EXPECT_TRUE(!result && Platform::Core::holds<Boom>(result.error())) << c.name;
            break;
        case Outcome::cancelled:
            EXPECT_TRUE(!result && Platform::Core::holds<CancellationError>(result.error())) << c.name;
            break;
        }
        EXPECT_EQ(clock.sleeperCount(), 0u) << c.name << ": the timer child was joined";
        if (c.operationBlocks) {
            blocked.finish(); // the operation outlived the call and runs to its end; its 99 is dropped
        }
    }
}

TEST(WithTimeoutTests, AnAlreadyCancelledCallerFailsAtOnceWithoutStartingTheOperation) {
    ManualClock clock;
    BlockedOperation blocked;
    std::latch cancelled(1);
    Task call([&] {
        cancelled.wait();
        return withTimeout(10, clock, blocked.operation());
    });
    call.cancel();
    cancelled.count_down();
    EXPECT_THROW((void)call.value(), CancellationError);
    EXPECT_FALSE(*blocked.started);
}

TEST(WithTimeoutTests, CancellingTheCallerEndsTheCallPromptly) {
    ManualClock clock;
    BlockedOperation blocked;
    Task call([&] { return withTimeout(10, clock, blocked.operation()); });
    clock.waitForSleepers(1);
    call.cancel();
    EXPECT_THROW((void)call.value(), CancellationError);
    blocked.finish();
}

TEST(WithTimeoutTests, TheOperationRunsDetachedWithoutTheCallersTaskLocals) {
    static const Platform::Concurrency::TaskLocal<int> marker{0};
    ManualClock clock;
    int seen = marker.withValue(5, [&] { return withTimeout(10, clock, [] { return marker.get(); }); });
    EXPECT_EQ(seen, 0);
}

TEST(WithTimeoutTests, OnTheContinuousClockTheLimitEndsTheCallEvenWhenTheOperationIgnoresCancellation) {
    auto clock = Platform::Concurrency::ContinuousClock::shared();
    BlockedOperation blocked;
    auto start = clock->now();
    EXPECT_THROW((void)withTimeout(0.02, *clock, blocked.operation()), CancellationError);
    auto elapsed = clock->now() - start;
    EXPECT_GE(elapsed, Duration::milliseconds(20));
    // Generous, so a loaded machine passes; waiting for the blocked operation would never return at all.
    EXPECT_LT(elapsed, Duration::seconds(std::int64_t(10)));
    blocked.finish();
}

} // namespace
} // namespace RuvoFoundationExtensions
