/*
 * Runs the publishers and schedulers with real threads, serial queues and the main run loop. The
 * tests check that deliveries don't overlap, that order per sender is kept, and that cancelling
 * stops further work. Work on a serial queue is awaited through a marker or a promise, while work
 * for the main loop runs when the test calls runUntilIdle. Atomics hold what several threads may
 * touch; plain variables depend on serialised calls and on a drain or join before they are read.
 */
#include "Recorder.hpp"

#include <Platform/Concurrency/MainRunLoop.hpp>
#include <Platform/Concurrency/SerialExecutor.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

namespace Platform::Publishers {
namespace {

/// Waits until everything queued on `scheduler` before this call has run.
void drain(const AnyScheduler& scheduler) {
    // Relies on the scheduler running its work in order, so this marker comes after what was
    // queued earlier. Calling it from that same serial queue would block forever, as the marker
    // could not run.
    std::promise<void> done;
    scheduler.schedule([&] { done.set_value(); });
    done.get_future().wait();
}

TEST(Threading, FourSendersIntoOneSubjectKeepTheirOrderAndNeverOverlap) {
    constexpr int senders = 4;
    constexpr int perSender = 2000;
    PassthroughSubject<std::pair<int, int>> subject;
    auto serial = DispatchQueueScheduler::serial("publishers.test");
    std::atomic<int> inside = 0;
    std::atomic<bool> overlapped = false;
    std::vector<int> next(senders, 0); // only the serial queue touches it
    bool outOfOrder = false;
    std::atomic<int> delivered = 0;
    auto cancellable = subject.receive(serial).sink([&](const std::pair<int, int>& value) {
        // fetch_add returns the count before the call, so anything but 0 means another delivery is
        // still inside this closure.
        if (inside.fetch_add(1) != 0) {
            overlapped = true;
        }
        auto [sender, sequence] = value;
        // next holds the number expected from each sender. With next[2] at 5, the value {2, 5} is
        // in order and moves it to 6, while {2, 7} would set outOfOrder.
        if (next[std::size_t(sender)] != sequence) {
            outOfOrder = true;
        }
        next[std::size_t(sender)] = sequence + 1;
        delivered.fetch_add(1);
        inside.fetch_sub(1);
    });

    std::vector<std::thread> threads;
    for (int sender = 0; sender < senders; ++sender) {
        // sender is captured by value because the loop changes it while the threads run.
        threads.emplace_back([&, sender] {
            for (int i = 0; i < perSender; ++i) {
                subject.send({sender, i});
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // All sends have returned after the joins, but deliveries may still be queued. Draining lets
    // them finish and makes it valid to read the non-atomic outOfOrder from this thread.
    drain(serial);
    EXPECT_EQ(delivered.load(), senders * perSender);
    EXPECT_FALSE(overlapped.load());
    EXPECT_FALSE(outOfOrder);
}

TEST(Threading, NothingIsDeliveredAfterCancelReturns) {
    PassthroughSubject<int> subject;
    auto serial = DispatchQueueScheduler::serial("publishers.cancel");
    std::atomic<int> calls = 0;
    auto cancellable = subject.receive(serial).sink([&](const int&) { calls.fetch_add(1); });
    std::atomic<bool> stop = false;
    std::vector<std::thread> threads;
    for (int sender = 0; sender < 4; ++sender) {
        threads.emplace_back([&] {
            while (!stop.load()) {
                subject.send(1);
            }
        });
    }
    // Waits until deliveries are flowing so that the cancel happens in the middle of live traffic.
    while (calls.load() < 100) {
        std::this_thread::yield();
    }
    cancellable.cancel();
    const int atCancel = calls.load();
    // The senders are still running. Draining gives values queued before the cancel their chance
    // to be delivered, which would push the count past the limit.
    drain(serial);
    // One delivery may have passed its check before the cancel and still be about to count itself.
    EXPECT_LE(calls.load(), atCancel + 1);
    stop = true;
    for (auto& thread : threads) {
        thread.join();
    }
}

TEST(Schedulers, UISchedulerRunsAtOnceOnTheMainThreadAndQueuesElsewhere) {
    auto& loop = Concurrency::MainRunLoop::main();
    // Empties the main loop first so that leftover work can't affect the checks.
    loop.runUntilIdle();
    bool ranHere = false;
    UIScheduler::shared().schedule([&] { ranHere = true; });
    EXPECT_TRUE(ranHere);

    std::atomic<bool> ranFromThread = false;
    // After the join the schedule call has returned, so a false flag shows that the work was
    // queued for the main loop and not run on the calling thread.
    std::thread([&] { UIScheduler::shared().schedule([&] { ranFromThread = true; }); }).join();
    EXPECT_FALSE(ranFromThread.load());
    loop.runUntilIdle();
    EXPECT_TRUE(ranFromThread.load());
}

TEST(Schedulers, MainQueueIsAsynchronousEvenOnTheMainThread) {
    auto& loop = Concurrency::MainRunLoop::main();
    loop.runUntilIdle();
    bool ran = false;
    DispatchQueueScheduler::main().schedule([&] { ran = true; });
    // The main queue defers work even when the caller is already on the main thread; it runs in
    // the loop below.
    EXPECT_FALSE(ran);
    loop.runUntilIdle();
    EXPECT_TRUE(ran);
}

TEST(Schedulers, TimedWorkRunsNoEarlierThanItsTimeAndStopsWhenCancelled) {
    auto serial = DispatchQueueScheduler::serial("publishers.timed");
    const auto due = serial.now() + Testing::ms(30);
    std::promise<Scheduler::Instant> ranAt;
    auto once = serial.schedule(due, [&] { ranAt.set_value(serial.now()); });
    // get blocks until the work has run and returns the scheduler's own time at that moment. The
    // check sets a lower bound only, so a slow machine does not break it.
    EXPECT_GE(ranAt.get_future().get(), due);

    std::atomic<int> runs = 0;
    std::promise<void> thirdRun;
    auto repeating = serial.schedule(serial.now(), Testing::ms(5), [&] {
        // fetch_add returns the earlier count, so 2 marks the third run. Equality matters: a
        // second set_value on the promise would throw.
        if (runs.fetch_add(1) == 2) {
            thirdRun.set_value();
        }
    });
    thirdRun.get_future().wait();
    repeating.cancel();
    // A run may be in progress when cancel is called, so the queue is drained before the count is
    // taken.
    drain(serial);
    const int afterCancel = runs.load();
    auto later = serial.schedule(serial.now() + Testing::ms(20), [] {});
    std::promise<void> waited;
    // Waits 25 ms, about five periods of the 5 ms timer, so a repeat that survived the cancel
    // would have time to raise the count.
    auto marker = serial.schedule(serial.now() + Testing::ms(25), [&] { waited.set_value(); });
    waited.get_future().wait();
    EXPECT_EQ(runs.load(), afterCancel);
}

TEST(Schedulers, SerialQueueThreadIsNamedByItsLabel) {
    auto serial = DispatchQueueScheduler::serial("com.dravix.emailcleanup.account-storage");
    // Goes through the type-erased scheduler to the concrete one to reach its executor. Each cast
    // gives null on another type, so it is asserted before use.
    auto* dispatch = dynamic_cast<DispatchQueueScheduler*>(serial.scheduler().get());
    ASSERT_NE(dispatch, nullptr);
    auto* executor = dynamic_cast<Concurrency::SerialExecutor*>(&dispatch->executor());
    ASSERT_NE(executor, nullptr);
    EXPECT_EQ(executor->label(), "com.dravix.emailcleanup.account-storage");
    std::promise<bool> onQueue;
    serial.schedule([&] { onQueue.set_value(executor->isCurrent()); });
    EXPECT_TRUE(onQueue.get_future().get());
}

} // namespace
} // namespace Platform::Publishers

namespace Platform::Publishers {
namespace {

TEST(Threading, CombiningOperatorsSerialiseUpstreamsOnDifferentThreads) {
    constexpr int perSender = 2000;
    PassthroughSubject<int> a, b;
    // One count of calls in progress per subscriber: two subscribers may well run at once.
    std::atomic<int> insideMerge = 0, insideLatest = 0;
    std::atomic<bool> overlapped = false;
    int merged = 0;
    int latest = 0;
    // Each sink passes its own in-progress counter. count is a plain int, so it is correct only if
    // the operator serialises the calls coming from the two sending threads.
    auto guard = [&](std::atomic<int>& inside, int& count) {
        if (inside.fetch_add(1) != 0) {
            overlapped = true;
        }
        ++count;
        inside.fetch_sub(1);
    };
    auto mergeSink = a.merge(b).sink([&](const int&) { guard(insideMerge, merged); });
    auto latestSink = a.combineLatest(b).sink([&](const std::tuple<int, int>&) { guard(insideLatest, latest); });
    auto send = [](const PassthroughSubject<int>& subject) {
        for (int i = 0; i < perSender; ++i) {
            subject.send(i);
        }
    };
    // std::thread copies a and b, and the copies still reach the sinks attached above, so copies
    // of a subject share their subscribers.
    std::thread first(send, a), second(send, b);
    first.join();
    second.join();
    EXPECT_FALSE(overlapped.load());
    // Merge forwards each value, 4000 in all. The number of combined pairs depends on how the
    // threads interleave, so latest is only checked to be above zero.
    EXPECT_EQ(merged, 2 * perSender);
    EXPECT_GT(latest, 0);
}

} // namespace
} // namespace Platform::Publishers
