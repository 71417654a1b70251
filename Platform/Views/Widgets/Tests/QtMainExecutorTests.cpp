#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/Views/Widgets/QtMainExecutor.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <thread>
#include <utility>
#include <vector>

namespace Platform::Views {
namespace {

using Platform::Concurrency::MainActor;
using Platform::Concurrency::Task;

TEST(QtMainExecutor, JobsFromManyThreadsRunOnTheMainThreadInEachThreadsOrder) {
    auto& executor = OffscreenApplication::executor();
    ASSERT_EQ(&MainActor::executor(), &executor);
    EXPECT_TRUE(MainActor::isCurrent());

    constexpr int threads = 4;
    constexpr int perThread = 200;
    std::vector<std::pair<int, int>> ran; // main thread only
    bool allOnMain = true;
    std::vector<std::thread> posters;
    for (int thread = 0; thread < threads; ++thread) {
        posters.emplace_back([&, thread] {
            EXPECT_FALSE(MainActor::isCurrent());
            for (int i = 0; i < perThread; ++i) {
                MainActor::enqueue([&, thread, i] {
                    allOnMain = allOnMain && MainActor::isCurrent();
                    ran.emplace_back(thread, i);
                });
            }
        });
    }
    for (auto& poster : posters) {
        poster.join();
    }
    EXPECT_EQ(executor.pendingJobs(), std::size_t(threads * perThread));
    OffscreenApplication::drain();

    EXPECT_EQ(executor.pendingJobs(), 0u);
    EXPECT_TRUE(allOnMain);
    ASSERT_EQ(ran.size(), std::size_t(threads * perThread));
    std::vector<int> next(threads, 0);
    for (auto [thread, i] : ran) {
        ASSERT_EQ(i, next[thread]) << "thread " << thread;
        ++next[thread];
    }
}

TEST(QtMainExecutor, MainActorRunFromATaskReturnsTheJobsValue) {
    auto& executor = OffscreenApplication::executor();
    auto task = Task<int>::detached([] {
        return MainActor::run([] {
            MainActor::assertIsolated("the job");
            return 42;
        });
    });
    // The task posts its job at a moment of its own; wait for it without a clock, then run it.
    while (executor.pendingJobs() == 0 && !task.isFinished()) {
        std::this_thread::yield();
    }
    OffscreenApplication::drain();
    EXPECT_EQ(task.value(), 42);
}

TEST(QtMainExecutor, JobsStillPostedWhenTheEventLoopEndsRunOnceAfterIt) {
    auto& executor = OffscreenApplication::executor();
    int late = 0;
    MainActor::enqueue([&] {
        QCoreApplication::exit(0);
        // Posted while the loop is leaving: the loop does not get to it.
        MainActor::enqueue([&] { ++late; });
    });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(late, 0);
    EXPECT_EQ(executor.pendingJobs(), 1u);

    executor.runPendingJobs();
    EXPECT_EQ(late, 1);
    EXPECT_EQ(executor.pendingJobs(), 0u);
    OffscreenApplication::drain();
    EXPECT_EQ(late, 1);
}

} // namespace
} // namespace Platform::Views
