/*
 * Checks that a gate lets one holder in at a time, in order of arrival. The tests take the pass
 * themselves first, let tasks pile up behind it until the gate counts them as waiting, and only
 * then release or cancel, so the outcome does not hang on thread timing.
 */
#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/SerialGate.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace Platform::Concurrency {
namespace {

// Returns once at least that many wait. It has no time limit, so a waiter that never arrives hangs
// the test.
void waitForWaiters(const SerialGate& gate, std::size_t count) {
    while (gate.waitingCount() < count) {
        std::this_thread::yield();
    }
}

TEST(SerialGateTests, WaitersPassOneAtATimeInArrivalOrder) {
    SerialGate gate;
    std::mutex orderMutex;
    std::vector<int> order;
    std::atomic<int> inside = 0;
    std::atomic<int> mostInside = 0;

    std::vector<Task<void>> tasks;
    {
        const SerialGate::Pass holder = gate.enter();
        for (int index = 0; index < 6; ++index) {
            tasks.emplace_back([&, index] {
                gate.run([&] {
                    const int now = ++inside;
                    mostInside = std::max(mostInside.load(), now);
                    {
                        const std::lock_guard lock(orderMutex);
                        order.push_back(index);
                    }
                    std::this_thread::yield();
                    --inside;
                });
            });
            // The next task starts only when this one is queued, which makes arrival order equal
            // to index order.
            waitForWaiters(gate, static_cast<std::size_t>(index) + 1);
        }
    }
    // The holder's pass has ended with its scope; waiting inside that scope would never finish.
    for (const auto& task : tasks) {
        task.value();
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(mostInside.load(), 1);
}

TEST(SerialGateTests, CancelledWaiterLeavesTheQueueAndTheOneBehindMovesUp) {
    SerialGate gate;
    std::atomic<bool> firstEntered = false;
    std::atomic<bool> secondEntered = false;
    // Optional, so that the pass can be given up in mid-test by reset().
    std::optional<SerialGate::Pass> holder(gate.enter());

    Task first([&] {
        const SerialGate::Pass pass = gate.enter();
        firstEntered = true;
    });
    waitForWaiters(gate, 1);
    Task second([&] {
        const SerialGate::Pass pass = gate.enter();
        secondEntered = true;
    });
    waitForWaiters(gate, 2);

    first.cancel();
    // Once this returns the first task has ended, so the count read next no longer includes it.
    EXPECT_THROW(first.value(), CancellationError);
    EXPECT_EQ(gate.waitingCount(), 1U);
    EXPECT_FALSE(secondEntered.load());

    holder.reset();
    second.value();
    EXPECT_TRUE(secondEntered.load());
    EXPECT_FALSE(firstEntered.load());
}

TEST(SerialGateTests, ABodyThatThrowsLeavesTheGate) {
    SerialGate gate;
    EXPECT_THROW(gate.run([]() -> int { throw std::runtime_error("boom"); }), std::runtime_error);
    // Had the throwing body kept the gate, this call would block instead of returning 7.
    EXPECT_EQ(gate.run([] { return 7; }), 7);
}

} // namespace
} // namespace Platform::Concurrency
