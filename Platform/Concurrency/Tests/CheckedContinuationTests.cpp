#include <Platform/Concurrency/CheckedContinuation.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <gtest/gtest.h>

#include <latch>
#include <optional>

namespace Platform::Concurrency {
namespace {

struct Boom : Core::Error {
    std::string description() const override { return "boom"; }
};

TEST(CheckedContinuationTests, HandsOverAValueOrAnErrorFromAnotherThread) {
    int value = withCheckedThrowingContinuation<int>([](CheckedContinuation<int> continuation) {
        Task<void>::detached([continuation] { continuation.resume(5); });
    });
    EXPECT_EQ(value, 5);
    EXPECT_THROW(withCheckedThrowingContinuation<void>(
                     [](CheckedContinuation<void> continuation) { continuation.resumeThrowing(Boom()); }),
                 Boom);
    EXPECT_NO_THROW(withCheckedThrowingContinuation<void>(
        [](CheckedContinuation<void> continuation) { continuation.resumeWith({}); }));
}

TEST(CheckedContinuationTests, ResumingTwiceIsAMisuse) {
    std::optional<CheckedContinuation<int>> kept;
    EXPECT_EQ(withCheckedThrowingContinuation<int>([&](CheckedContinuation<int> continuation) {
                  continuation.resume(1);
                  kept = continuation;
              }),
              1);
    EXPECT_THROW(kept->resume(2), ConcurrencyMisuseError);
}

TEST(CheckedContinuationTests, DroppingItUnresumedWakesTheWaiterWithAMisuse) {
    EXPECT_THROW(withCheckedThrowingContinuation<int>([](CheckedContinuation<int>) {}), ConcurrencyMisuseError);
}

TEST(CheckedContinuationTests, CancellationEndsTheWaitAndALateResumeIsDropped) {
    std::optional<CheckedContinuation<int>> kept;
    std::latch stored(1);
    Task waiter([&] {
        return withCheckedThrowingContinuation<int>([&](CheckedContinuation<int> continuation) {
            kept = continuation;
            stored.count_down();
        });
    });
    stored.wait();
    waiter.cancel();
    EXPECT_THROW((void)waiter.value(), CancellationError);
    EXPECT_NO_THROW(kept->resume(3));
}

} // namespace
} // namespace Platform::Concurrency
