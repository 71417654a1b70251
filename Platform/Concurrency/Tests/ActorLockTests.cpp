#include <Platform/Concurrency/ActorLock.hpp>
#include <Platform/Concurrency/Task.hpp>

#include "TestSupport.hpp"

#include <gtest/gtest.h>

#include <condition_variable>
#include <latch>
#include <vector>

namespace Platform::Concurrency {
namespace {

// A small actor: `record` waits between its two steps; other calls run during that wait.
class Recorder {
public:
    void record(int value, std::latch& duringWait, std::latch& resume) {
        auto guard = lock_.lock();
        entries_.push_back(value);
        guard.await([&] {
            duringWait.count_down();
            resume.wait();
        });
        entries_.push_back(-value);
    }
    void add(int value) {
        auto guard = lock_.lock();
        entries_.push_back(value);
        changed_.notify_all();
    }
    void waitForSize(std::size_t size) {
        auto guard = lock_.lock();
        guard.wait(changed_, [&] { return entries_.size() >= size; });
    }
    std::vector<int> entries() {
        auto guard = lock_.lock();
        return entries_;
    }

private:
    ActorLock lock_;
    std::condition_variable_any changed_;
    std::vector<int> entries_; // guarded by lock_
};

TEST(ActorLockTests, AwaitReleasesTheLockForTheWait) {
    Recorder recorder;
    std::latch duringWait(1);
    std::latch resume(1);
    Task first([&] { recorder.record(1, duringWait, resume); });
    duringWait.wait();
    recorder.add(2); // would deadlock if the lock were held across the wait
    resume.count_down();
    first.value();
    EXPECT_EQ(recorder.entries(), (std::vector<int>{1, 2, -1}));
}

TEST(ActorLockTests, WaitEndsOnStateChangeOrCancellation) {
    Recorder recorder;
    Task waiter([&] { recorder.waitForSize(1); });
    recorder.add(5);
    waiter.value();

    std::latch started(1);
    Task cancelled([&] {
        started.count_down();
        recorder.waitForSize(100);
    });
    started.wait();
    cancelled.cancel();
    EXPECT_THROW(cancelled.value(), CancellationError);
    recorder.add(6); // the lock is free again
    EXPECT_EQ(recorder.entries(), (std::vector<int>{5, 6}));
}

} // namespace
} // namespace Platform::Concurrency
