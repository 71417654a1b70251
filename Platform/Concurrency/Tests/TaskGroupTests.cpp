/*
 * Checks how a task group hands out results, joins, cancels and limits its children. Latches hold
 * children at chosen points, so each test fixes the order of events instead of relying on sleeps.
 * What the children write is mostly read after withTaskGroup or the parent's value() has returned,
 * since by then every child has ended and the values are final.
 */
#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/Concurrency/TaskGroup.hpp>

#include "TestSupport.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace Platform::Concurrency {
namespace {

using Testing::waitForCancellation;

// A type of its own, so that EXPECT_THROW cannot take some other error for the one thrown here.
struct GroupBoom : Core::Error {
    std::string description() const override { return "boom"; }
};

TEST(TaskGroupTests, ResultsComeInFinishingOrder) {
    std::latch firstTaken(1);
    auto results = withTaskGroup<int>([&](TaskGroup<int>& group) {
        group.addTask([&] {
            firstTaken.wait(); // cannot finish before the later child's result was taken
            return 1;
        });
        group.addTask([] { return 2; });
        // Only the second child can have finished, so this takes 2. The latch is opened
        // afterwards, and the next call waits for the 1.
        std::vector<int> seen{*group.next()};
        firstTaken.count_down();
        seen.push_back(*group.next());
        // With every child's result taken, next() returns an empty optional instead of blocking.
        EXPECT_FALSE(group.next().has_value());
        return seen;
    });
    EXPECT_EQ(results, (std::vector<int>{2, 1}));
}

TEST(TaskGroupTests, ANormalReturnJoinsEveryChildWithoutCancellingIt) {
    std::atomic<int> ended{0};
    // Starts as true, so the check at the end passes only if the child ran and stored false.
    std::atomic<bool> lateChildCancelled{true};
    std::latch firstTaken(1);
    withTaskGroup<int>([&](TaskGroup<int>& group) {
        group.addTask([&] {
            ++ended;
            return 1;
        });
        group.addTask([&] {
            firstTaken.wait();
            lateChildCancelled = isCancelled(); // read while the group is being left
            ++ended;
            return 2;
        });
        EXPECT_EQ(group.next(), 1);
        firstTaken.count_down();
        // Returns with the second child still running: the group waits for it and lets it finish its work.
    });
    EXPECT_EQ(ended, 2);
    EXPECT_FALSE(lateChildCancelled);
}

TEST(TaskGroupTests, CancellingTheParentCancelsTheGroupsChildren) {
    // Counts all three children, so the parent is cancelled only when each of them is running.
    std::latch started(3);
    std::atomic<int> cancelled{0};
    Task parent([&] {
        withTaskGroup<void>([&](TaskGroup<void>& group) {
            for (int i = 0; i < 3; ++i) {
                group.addTask([&] {
                    started.count_down();
                    // The error is caught inside the child, which therefore ends normally; that is
                    // why parent.value() below does not throw.
                    try {
                        waitForCancellation();
                    } catch (const CancellationError&) {
                        ++cancelled;
                    }
                });
            }
        });
    });
    started.wait();
    parent.cancel();
    parent.value();
    EXPECT_EQ(cancelled, 3);
}

TEST(TaskGroupTests, LeavingByAnErrorCancelsTheChildrenAndPassesTheErrorOn) {
    std::latch started(1);
    std::atomic<bool> childCancelled{false};
    EXPECT_THROW(withTaskGroup<void>([&](TaskGroup<void>& group) {
                     group.addTask([&] {
                         started.count_down();
                         try {
                             waitForCancellation();
                         } catch (const CancellationError&) {
                             childCancelled = true;
                         }
                     });
                     // Makes sure that the child is running before the error leaves the body. The
                     // child ends only by cancellation, so without it the group could not be left.
                     started.wait();
                     throw GroupBoom();
                 }),
                 GroupBoom);
    EXPECT_TRUE(childCancelled);
}

TEST(TaskGroupTests, ChildErrorsAreRethrownByNextAndWaitForAll) {
    withTaskGroup<int>([](TaskGroup<int>& group) {
        group.addTask([]() -> int { throw GroupBoom(); });
        // The failure counts as that child's result: it is taken once, the group is then empty,
        // and since the error is caught here the group ends normally.
        EXPECT_THROW(group.next(), GroupBoom);
        EXPECT_FALSE(group.next().has_value());
        EXPECT_TRUE(group.isEmpty());
    });
    EXPECT_THROW(withTaskGroup<void>([](TaskGroup<void>& group) {
                     group.addTask([] {});
                     group.addTask([] { throw GroupBoom(); });
                     // The error is not caught in the body, so it leaves through withTaskGroup.
                     group.waitForAll();
                 }),
                 GroupBoom);
}

TEST(TaskGroupTests, WidthBoundsHowManyChildrenRunAtOnce) {
    std::mutex mutex;
    int running = 0;
    int mostAtOnce = 0;
    // Neither of the first two children can go on until both have entered. A width of 1 would hang
    // here, and a width above 2 could let the short children push the maximum past 2.
    std::latch bothStarted(2);
    auto enter = [&] {
        // The lock covers counter and maximum together, so the maximum is taken from a count that
        // was true at that moment.
        std::lock_guard lock(mutex);
        mostAtOnce = std::max(mostAtOnce, ++running);
    };
    auto leave = [&] {
        std::lock_guard lock(mutex);
        --running;
    };
    withTaskGroup<void>(
        [&](TaskGroup<void>& group) {
            for (int i = 0; i < 2; ++i) {
                group.addTask([&] {
                    enter();
                    bothStarted.arrive_and_wait(); // both slots are used at once
                    leave();
                });
            }
            for (int i = 0; i < 4; ++i) {
                group.addTask([&] {
                    enter();
                    leave();
                });
            }
        },
        2);
    EXPECT_EQ(mostAtOnce, 2);

    std::vector<int> order;
    withTaskGroup<void>(
        [&](TaskGroup<void>& group) {
            for (int i = 0; i < 5; ++i) {
                group.addTask([&order, i] { order.push_back(i); }); // unsynchronised: width 1 runs them in turn
            }
        },
        1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(TaskGroupTests, ACancelledGroupRefusesAddTaskUnlessCancelled) {
    withTaskGroup<int>([](TaskGroup<int>& group) {
        group.cancelAll();
        EXPECT_FALSE(group.addTaskUnlessCancelled([] { return 1; }));
        // Plain addTask still runs its child in a cancelled group, but the child sees itself as
        // cancelled and so returns 1.
        group.addTask([] { return isCancelled() ? 1 : 0; });
        EXPECT_EQ(group.next(), 1);
    });
}

} // namespace
} // namespace Platform::Concurrency
