/*
 * Checks single tasks: which forms inherit task-local values and cancellation, how values and
 * errors come back through the handle, and when waits and cancellation handlers end or fire.
 * Latches mark that a task has reached a point or hold it there, so that cancellation comes at a
 * known stage. Several flags start with the value that would fail the test, so a task that never
 * ran cannot pass unnoticed.
 */
#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/Concurrency/TaskGroup.hpp>
#include <Platform/Concurrency/TaskLocal.hpp>

#include "TestSupport.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <latch>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Platform::Concurrency {
namespace {

using Testing::waitForCancellation;

// A task that reads "none" has inherited no binding.
const TaskLocal<std::string> turn{"none"};

struct TaskBoom : Core::Error {
    std::string description() const override { return "boom"; }
};

TEST(TaskTests, TaskLocalsReachChildrenAndGroupMembersButNotDetachedTasks) {
    struct Case {
        const char* form;
        std::function<std::string()> start; // reads `turn` from a task of that form, started inside the binding
        std::string expected;
    };
    const Case cases[] = {
        {"child", [] { return Task<std::string>::child([] { return turn.get(); }).value(); }, "7"},
        {"unstructured", [] { return Task([] { return turn.get(); }).value(); }, "7"},
        {"detached", [] { return Task<std::string>::detached([] { return turn.get(); }).value(); }, "none"},
        {"group member",
         [] {
             return withTaskGroup<std::string>([](auto& group) {
                 group.addTask([] { return turn.get(); });
                 return *group.next();
             });
         },
         "7"},
        {"grandchild", [] { return Task([] { return Task([] { return turn.get(); }).value(); }).value(); }, "7"},
    };
    for (const auto& c : cases) {
        // Each form also waits for its task inside the binding, so "none" from the detached one
        // means that it did not inherit, not that the binding had ended.
        EXPECT_EQ(turn.withValue("7", c.start), c.expected) << c.form;
    }
    EXPECT_EQ(turn.get(), "none");
}

TEST(TaskTests, FinishedTasksLendTheirThreadsAndTasksWaitingOnOneAnotherStillAllRun) {
    // One after another: later tasks run on threads that earlier ones left, with no task-local value left over.
    std::set<std::thread::id> threads;
    for (int index = 0; index < 50; ++index) {
        // Bound to "inner" outside and read in a detached task: the answer must be "none", even on
        // a thread that has run other tasks before.
        const auto [thread, local] = turn.withValue("inner", [] {
            return Task<std::pair<std::thread::id, std::string>>::detached(
                       [] { return std::pair(std::this_thread::get_id(), turn.get()); })
                .value();
        });
        threads.insert(thread);
        EXPECT_EQ(local, "none");
    }
    // Fewer than 50 different ids in 50 runs means that at least one id came back.
    EXPECT_LT(threads.size(), 50u);

    // At once: every task gets a thread, so 100 that wait for all of the others end.
    constexpr int count = 100;
    // If the number of threads were capped below 100, the tasks that had started would wait
    // forever for those that could not.
    std::latch allStarted(count);
    std::vector<Task<void>> tasks;
    for (int index = 0; index < count; ++index) {
        tasks.emplace_back([&] { allStarted.arrive_and_wait(); });
    }
    for (const auto& task : tasks) {
        task.value();
    }
}

TEST(TaskTests, InnerBindingShadowsAndEndsWithItsBody) {
    turn.withValue("outer", [] {
        EXPECT_EQ(turn.get(), "outer");
        // The binding must also end when its body leaves by an exception; the next line sees
        // "outer" again.
        EXPECT_THROW(turn.withValue("inner", []() -> int { throw TaskBoom(); }), TaskBoom);
        EXPECT_EQ(turn.get(), "outer");
        turn.withValue("inner", [] { EXPECT_EQ(Task([] { return turn.get(); }).value(), "inner"); });
    });
}

TEST(TaskTests, CancellingAParentCancelsItsChildrenOnly) {
    // Both inner tasks must be running before the parent is cancelled.
    std::latch started(2);
    std::latch release(1);
    std::atomic<bool> unstructuredCancelled{true};
    Task parent([&] {
        auto child = Task<void>::child([&] {
            started.count_down();
            waitForCancellation();
        });
        Task unstructured([&] {
            started.count_down();
            release.wait();
            unstructuredCancelled = isCancelled();
        });
        EXPECT_THROW(child.value(), CancellationError);
        EXPECT_TRUE(child.isCancelled());
        // Handing the handle out lets the test wait for this task after its parent has ended.
        return unstructured;
    });
    started.wait();
    parent.cancel();
    auto unstructured = parent.value();
    // Opened only after the parent was cancelled and has ended, so the task reads its own state
    // when any cancellation passed down would already show.
    release.count_down();
    unstructured.value();
    EXPECT_FALSE(unstructuredCancelled);
}

TEST(TaskTests, DroppingAChildHandleCancelsAndJoinsIt) {
    std::atomic<bool> ended{false};
    {
        // Nothing else cancels this child, so leaving the scope must do it. The flag is read right
        // after the scope, so the handle must also have waited for the child's end.
        auto child = Task<void>::child([&] {
            try {
                waitForCancellation();
            } catch (const CancellationError&) {
                ended = true;
            }
        });
    }
    EXPECT_TRUE(ended);
}

TEST(TaskTests, ValueAndErrorComeBackThroughTheHandle) {
    Task ok([] { return 42; });
    EXPECT_EQ(ok.value(), 42);
    // Reading the value does not use it up; a second call gives 42 again.
    EXPECT_EQ(ok.value(), 42);
    EXPECT_TRUE(ok.isFinished());

    Task failing([]() -> int { throw TaskBoom(); });
    EXPECT_THROW((void)failing.value(), TaskBoom);
    // Gives the same failure as a returned value instead of throwing it, even after value() has
    // already thrown it.
    auto result = failing.result();
    ASSERT_FALSE(result.has_value());
    EXPECT_TRUE(Core::holds<TaskBoom>(result.error()));
}

TEST(TaskTests, CapturesAreReleasedBeforeTheValueIsSeen) {
    auto resource = std::make_shared<int>(1);
    std::weak_ptr<int> watch = resource;
    // The closure now holds the only strong reference, so the weak pointer expires exactly when
    // the closure is destroyed.
    Task task([resource = std::move(resource)] { return *resource; });
    EXPECT_EQ(task.value(), 1);
    EXPECT_TRUE(watch.expired());
}

TEST(TaskTests, WaitingForAnUnstructuredTaskEndsWhenTheWaiterIsCancelled) {
    // Keeps the slow task from finishing, so the waiter can end only through its cancellation.
    std::latch release(1);
    Task slow([&] { release.wait(); });
    // Counted down just before the wait, so the cancellation may come shortly before it or during
    // it; both must end it.
    std::latch waiting(1);
    Task waiter([&] {
        waiting.count_down();
        slow.value();
    });
    waiting.wait();
    waiter.cancel();
    EXPECT_THROW(waiter.value(), CancellationError);
    EXPECT_FALSE(slow.isCancelled());
    // The slow task uses the latch by reference, so it is released and waited for before the latch
    // goes out of scope.
    release.count_down();
    slow.value();
}

TEST(TaskTests, WaitingIgnoringCancellationLastsToTheTasksEndAndBringsItsValueOrError) {
    std::latch release(1);
    Task slow = Task<int>::detached([&] {
        release.wait();
        return 7;
    });
    std::latch waiting(1);
    Task waiter([&] {
        waiting.count_down();
        return slow.valueIgnoringCancellation();
    });
    waiting.wait();
    waiter.cancel();
    // The slow task is still held by the latch, so a waiter that had finished here would have
    // given up on cancellation.
    EXPECT_FALSE(waiter.isFinished());
    release.count_down();
    EXPECT_EQ(waiter.value(), 7);
    EXPECT_FALSE(slow.isCancelled());

    Task failing([]() -> int { throw TaskBoom(); });
    EXPECT_THROW((void)failing.valueIgnoringCancellation(), TaskBoom);
}

TEST(TaskTests, CancellationHandlerRunsAtInstallationWhenAlreadyCancelled) {
    std::vector<std::string> order;
    Task task([&] {
        try {
            // Holds the task until cancel() has reached it. Swallowing the error does not undo the
            // cancellation, so the handler below is installed in a task already cancelled and runs
            // before the operation.
            waitForCancellation();
        } catch (const CancellationError&) {
        }
        withTaskCancellationHandler([&] { order.push_back("operation"); },
                                    [&]() noexcept { order.push_back("handler"); });
    });
    task.cancel();
    task.value();
    EXPECT_EQ(order, (std::vector<std::string>{"handler", "operation"}));
}

TEST(TaskTests, CancellationHandlerRunsWhenCancellationArrives) {
    std::latch installed(1);
    std::latch handled(1);
    Task task([&] {
        withTaskCancellationHandler(
            [&] {
                // Counted down inside the operation, when the handler is already installed, so the
                // cancel() below must find it.
                installed.count_down();
                handled.wait(); // returns only because the handler ran
            },
            [&]() noexcept { handled.count_down(); });
        return isCancelled();
    });
    installed.wait();
    task.cancel();
    EXPECT_TRUE(task.value());
}

// The test body runs outside any task: the cancellation check does not throw, and the handler is
// installed but never called.
TEST(TaskTests, NoCurrentTaskMeansNeverCancelled) {
    EXPECT_FALSE(isCancelled());
    EXPECT_NO_THROW(checkCancellation());
    bool ran = false;
    withTaskCancellationHandler([] {}, [&]() noexcept { ran = true; });
    EXPECT_FALSE(ran);
}

} // namespace
} // namespace Platform::Concurrency
