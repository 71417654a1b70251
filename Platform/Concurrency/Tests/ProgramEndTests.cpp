#include <Platform/Concurrency/AsyncStream.hpp>
#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/ConcurrentExecutor.hpp>
#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Concurrency/MainRunLoop.hpp>
#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Concurrency/ProgramEnd.hpp>
#include <Platform/Concurrency/SerialExecutor.hpp>
#include <Platform/Concurrency/SpareThreads.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/Concurrency/TaskGroup.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <latch>
#include <string>
#include <thread>
#include <vector>

// Ending a program is for the rest of the process: each case runs in a fresh one (a death test that re-runs this
// program), whose exit status says whether its checks held.
namespace Platform::Concurrency {
namespace {

using Steady = std::chrono::steady_clock;

/// A bound for waits that should end at once; only a broken runtime reaches it.
Steady::time_point soon() {
    return Steady::now() + std::chrono::seconds(30);
}

/// Waits until `count` jobs run, for jobs that other threads start.
void awaitRunningJobs(std::size_t count) {
    const auto deadline = soon();
    while (ProgramEnd::runningJobs() != count && Steady::now() < deadline) {
        std::this_thread::yield();
    }
}

/// Whether `task` ends by the bound: a task the ending misses fails the case instead of stalling it.
bool endsSoon(const Task<void>& task) {
    const auto deadline = soon();
    while (!task.isFinished() && Steady::now() < deadline) {
        std::this_thread::yield();
    }
    return task.isFinished();
}

/// Ends the child process: status 0 when no check of the case failed.
[[noreturn]] void endCase() {
    std::exit(testing::Test::HasFailure() ? 1 : 0);
}

void cancelEveryTask() {
    const ManualClock frozen;
    const auto waitForCancellation = [&frozen] { frozen.sleepFor(Duration::seconds(std::int64_t(3600))); };
    auto [stream, continuation] = AsyncStream<int>::makeStream();
    SerialExecutor serial("program-end");
    struct Form {
        const char* name;
        Task<void> task;
    };
    std::vector<Form> forms;
    forms.push_back({"detached", Task<void>::detached(waitForCancellation)});
    forms.push_back({"unstructured", Task<void>(waitForCancellation)});
    forms.push_back(
        {"child of a task", Task<void>([&] { Task<void>::child(waitForCancellation).valueIgnoringCancellation(); })});
    forms.push_back({"group member", Task<void>([&] {
                         withTaskGroup<void>([&](auto& group) {
                             group.addTask(waitForCancellation);
                             group.waitForAll();
                         });
                     })});
    forms.push_back({"submitted to an executor", serial.submitDetached(waitForCancellation)});
    forms.push_back({"iterating a stream", Task<void>([stream = std::move(stream)]() mutable {
                         auto iterator = stream.makeIterator();
                         (void)iterator.next();
                         checkCancellation();
                     })});
    frozen.waitForSleepers(5);

    ProgramEnd::cancelAllTasks();
    EXPECT_TRUE(ProgramEnd::isEnding());
    for (const auto& form : forms) {
        if (!endsSoon(form.task)) {
            // Its executor and clock would wait for it on the way out.
            std::fprintf(stderr, "the %s task was not cancelled\n", form.name);
            std::_Exit(1);
        }
        const auto result = form.task.result();
        ASSERT_FALSE(result.has_value()) << form.name;
        EXPECT_TRUE(Core::holds<CancellationError>(result.error())) << form.name;
    }
    EXPECT_TRUE(Task([] { return isCancelled(); }).value());
    EXPECT_TRUE(Task<bool>::detached([] { return isCancelled(); }).value());
    EXPECT_TRUE(withTaskGroup<bool>([](auto& group) {
        group.addTask([] { return isCancelled(); });
        return *group.next();
    }));
    // Outside a task nothing is cancelled: the program's own thread goes on ending.
    EXPECT_FALSE(isCancelled());
    EXPECT_TRUE(ProgramEnd::waitForRunningJobs(soon()));
    endCase();
}

TEST(ProgramEndTests, CancelsEveryTaskOfTheProcessAndEachTaskMadeAfter) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(cancelEveryTask(), testing::ExitedWithCode(0), "");
}

void countEveryJob() {
    std::latch release(1);
    const auto blocked = [&release] { release.wait(); };
    /// Blocks in its destructor, as a capture whose release still reads shared state.
    struct HeldUntilReleased {
        std::latch* release;
        ~HeldUntilReleased() {
            if (release != nullptr) {
                release->wait();
            }
        }
        HeldUntilReleased(std::latch& latch) : release(&latch) {}
        HeldUntilReleased(HeldUntilReleased&& other) noexcept : release(other.release) { other.release = nullptr; }
    };
    SerialExecutor serial("program-end");
    const auto task = Task<void>::detached(blocked);
    const auto group = Task<void>::detached([&] { withTaskGroup<void>([&](auto& group) { group.addTask(blocked); }); });
    serial.enqueue(blocked);
    serial.enqueue([] {});
    ConcurrentExecutor::shared().enqueue(blocked);
    detail::runOnSpareThread([held = HeldUntilReleased(release)] {});
    // The two tasks, the group's thread, the executors' three jobs and the spare thread's job.
    awaitRunningJobs(7);
    EXPECT_EQ(ProgramEnd::runningJobs(), 7U);
    EXPECT_FALSE(ProgramEnd::waitForRunningJobs(Steady::now()));

    release.count_down();
    EXPECT_TRUE(ProgramEnd::waitForRunningJobs(soon()));
    EXPECT_EQ(ProgramEnd::runningJobs(), 0U);
    endCase();
}

TEST(ProgramEndTests, CountsEveryJobOfTheRuntimesThreadsUntilWhatItCapturedIsGone) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(countEveryJob(), testing::ExitedWithCode(0), "");
}

void serveWhileWaiting() {
    std::atomic<int> served = 0;
    const auto hop = Task<int>::detached([] { return MainActor::run([] { return 7; }); });
    EXPECT_TRUE(ProgramEnd::waitForRunningJobs(soon(), [&] {
        ++served;
        MainRunLoop::main().runUntilIdle();
    }));
    EXPECT_GT(served.load(), 0);
    for (const auto deadline = soon(); !hop.isFinished() && Steady::now() < deadline;) {
        MainRunLoop::main().runUntilIdle();
        std::this_thread::yield();
    }
    EXPECT_EQ(hop.value(), 7);
    endCase();
}

TEST(ProgramEndTests, TheWaitServesItsOwnThreadForTheJobsThatWaitOnIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(serveWhileWaiting(), testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace Platform::Concurrency
