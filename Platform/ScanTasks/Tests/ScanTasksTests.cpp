/*
 * Tests for control objects, progress objects, typed tasks, the serial queue and the recording
 * scanner. PollingTask is the shared workload: each test drives it directly, from a second thread
 * or through SerialTaskQueue, then compares its ending, its unit counts and the values its
 * publishers sent. Threads are steered by what they report through atomics, futures and joins, not
 * by fixed delays. Subscriptions are made before the action under test, so the expected lists
 * begin with the current value wherever a publisher replays it.
 */
#include <Platform/ScanTasks/ControlObject.hpp>
#include <Platform/ScanTasks/CountableProgress.hpp>
#include <Platform/ScanTasks/PercentagesProgress.hpp>
#include <Platform/ScanTasks/SerialTaskQueue.hpp>
#include <Platform/ScanTasks/TaskProgressSubject.hpp>
#include <Platform/ScanTasks/Testing/RecordingModuleScanner.hpp>
#include <Platform/ScanTasks/TypedTask.hpp>

#include <Platform/Publishers/CancellableSet.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Platform::ScanTasks {
namespace {

// Empty until the first item sets a path. The equality operator lets a test compare a published
// value with a fresh ScanProgress.
struct ScanProgress {
    std::optional<std::string> activePath;
    friend bool operator==(const ScanProgress&, const ScanProgress&) = default;
};

// PollingTask returns only the first two from `execute()`; a failure leaves it as an exception,
// which the table test turns into `failed` itself.
enum class Ending { finished, cancelled, failed };

/// A task the way the scan tasks are written: it polls the control object before each unit, waits out a pause,
/// counts one unit per finished item and, on every way out, adds the units the estimate still lacks.
class PollingTask final : public TypedTask<int, Ending, ScanProgress> {
public:
    // `items` becomes the task's input and its estimate; `failAt` is the zero-based index of the
    // item that throws, or none for a run without failure.
    PollingTask(int items, std::optional<int> failAt = std::nullopt)
        : TypedTask("PollingTask<scan>", items, ScanProgress{}), failAt_(failAt) {
        // TypedTask starts with an estimate of zero, so the units are announced here, before
        // anyone can subscribe. Raising the estimate during a run would make the published
        // fraction drop.
        progressable().addEstimatedUnitsCount(items);
    }

    // Each pass waits out a pause, then looks for a cancel, then for the injected failure, and
    // only then counts the item.
    Ending execute() override {
        std::int64_t added = 0;
        auto finish = [&](Ending ending) {
            // Tops the count up to the estimate: with 5 items and a failure at index 2, two units
            // were added, so this adds 3. After a full run it adds 0.
            progressable().addUnits(value() - added);
            return ending;
        };
        try {
            for (int i = 0; i < value(); ++i) {
                // The pause is waited out before the cancel check because a cancel also ends a
                // pause. In the other order, a cancel arriving during the wait would let one more
                // item through.
                while (isPaused()) {
                    sawPause.store(true);
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                if (isCancelled()) {
                    return finish(Ending::cancelled);
                }
                if (failAt_ && *failAt_ == i) {
                    throw std::runtime_error("item failed");
                }
                // The path is set before the unit is counted, and `done` is stored last, so a
                // thread that sees `done` at 1 or more can rely on a path being present.
                taskProgressable().update([&](ScanProgress& p) { p.activePath = "/item/" + std::to_string(i); });
                progressable().addUnits(1);
                ++added;
                done.store(added);
                // The test steers this thread from outside; give it a chance to act between items.
                std::this_thread::yield();
            }
        } catch (const std::runtime_error&) {
            // The units are settled before the rethrow, so whoever catches the error already sees
            // a complete count. The returned ending is dropped here.
            finish(Ending::failed);
            throw;
        }
        return finish(Ending::finished);
    }

    // Atomic because the test thread reads both members while the runner writes them.
    std::atomic<bool> sawPause = false;
    std::atomic<std::int64_t> done = 0;

private:
    std::optional<int> failAt_;
};

// Spins without a time limit, so a condition that never comes true hangs the test instead of
// failing it.
template <typename Predicate> void waitFor(Predicate predicate) {
    while (!predicate()) {
        std::this_thread::yield();
    }
}

// The subscriber reads the flag inside the callback, which shows that it is set before the event
// goes out. The two entries also show that a second cancel fires again and that subscribing alone
// delivers nothing.
TEST(ControlObject, CancelSetsTheFlagBeforeFiringAndEndsAPause) {
    ControlObject control;
    EXPECT_FALSE(control.isPaused());
    EXPECT_FALSE(control.isCancelled());
    std::vector<bool> flagSeenBySubscriber;
    auto subscription =
        control.onCancel().sink([&](std::monostate) { flagSeenBySubscriber.push_back(control.isCancelled()); });
    control.pause();
    EXPECT_TRUE(control.isPaused());
    control.resume();
    EXPECT_FALSE(control.isPaused());
    control.pause();
    control.cancel();
    EXPECT_TRUE(control.isCancelled());
    EXPECT_FALSE(control.isPaused());
    control.cancel();
    EXPECT_EQ(flagSeenBySubscriber, (std::vector<bool>{true, true}));
}

TEST(ScanTasks, PauseResumeAndCancelFromAnotherThreadWhileExecutePolls) {
    // A million items keep the runner busy long enough for the pause, resume and cancel to land
    // while it is still working.
    auto task = std::make_shared<PollingTask>(1'000'000);
    std::promise<Ending> ending;
    std::thread runner([&] { ending.set_value(task->execute()); });

    waitFor([&] { return task->done.load() >= 3; });
    task->pause();
    // `sawPause` is set inside the wait loop, so from here the runner has noticed the pause and is
    // between items.
    waitFor([&] { return task->sawPause.load(); });
    const auto atPause = task->done.load();
    EXPECT_TRUE(task->isPaused());
    // While paused no unit is finished; the runner keeps polling.
    std::this_thread::yield();
    EXPECT_LE(task->done.load(), atPause + 1);

    task->resume();
    // Three more finished items prove that the resume took effect, not just that a last item
    // slipped through.
    waitFor([&] { return task->done.load() > atPause + 2; });
    task->pause(); // a cancel during a pause still ends the run
    task->cancel();
    // Blocks until `execute()` has returned, by which time `finish` has added the missing units;
    // the checks below depend on that.
    EXPECT_EQ(ending.get_future().get(), Ending::cancelled);
    runner.join();
    EXPECT_EQ(task->progressable().completedUnitsCount(), task->progressable().estimatedUnitsCount());
    EXPECT_DOUBLE_EQ(task->progressValue(), 1.0);
    EXPECT_TRUE(task->taskProgressValue().activePath.has_value());
}

// Each case must end with completed and estimated units both equal to `items`, whatever way the
// run ended. The failing case counts items 0 and 1, then jumps from 0.4 to 1.0.
TEST(ScanTasks, UnitsSumToTheEstimateOnEveryEndPath) {
    struct Case {
        const char* name;
        int items;
        bool cancelFirst;
        std::optional<int> failAt;
        Ending expected;
    };
    const Case cases[] = {
        {"full run", 5, false, std::nullopt, Ending::finished},
        {"cancelled before the first item", 5, true, std::nullopt, Ending::cancelled},
        {"failed midway", 5, false, 2, Ending::failed},
        {"nothing to do", 0, false, std::nullopt, Ending::finished},
    };
    for (const auto& c : cases) {
        PollingTask task(c.items, c.failAt);
        std::vector<double> values;
        auto subscription = task.progressValuePublisher().sink([&](double v) { values.push_back(v); });
        if (c.cancelFirst) {
            // Cancelled before `execute()` starts, so the first poll ends the run with no item
            // done and all 5 units come from `finish`.
            task.cancel();
        }
        Ending ending = Ending::failed;
        try {
            ending = task.execute();
        } catch (const std::runtime_error&) {
            ending = Ending::failed;
        }
        EXPECT_EQ(ending, c.expected) << c.name;
        EXPECT_EQ(task.progressable().completedUnitsCount(), c.items) << c.name;
        EXPECT_EQ(task.progressable().estimatedUnitsCount(), c.items) << c.name;
        // An assertion that stops the test, since `back()` on an empty vector is undefined.
        ASSERT_FALSE(values.empty()) << c.name;
        // With no units estimated the fraction stays 0.0 even though the run finished.
        EXPECT_DOUBLE_EQ(values.back(), c.items == 0 ? 0.0 : 1.0) << c.name;
        EXPECT_TRUE(std::is_sorted(values.begin(), values.end())) << c.name;
    }
}

TEST(ScanTasks, UnitsAddedFromSeveralThreadsAreCountedExactly) {
    CountableProgress progress(4 * 500);
    std::vector<double> values;
    std::mutex valuesMutex;
    // The callback can run on any of the four adding threads, so the vector needs a lock of its
    // own.
    auto subscription = progress.progressValuePublisher().sink([&](double v) {
        std::lock_guard lock(valuesMutex);
        values.push_back(v);
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                progress.addUnits(1);
                (void)progress.progressValue();
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(progress.completedUnitsCount(), 2000);
    std::lock_guard lock(valuesMutex);
    EXPECT_DOUBLE_EQ(values.back(), 1.0);
    // Sorted values show that fractions are delivered in counting order even when the threads
    // race.
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
}

TEST(ScanTasks, ProgressObjectsComputeTheirFractions) {
    CountableProgress counted(4);
    // 1 of 4 units gives 0.25; raising the estimate to 8 halves it to 0.125.
    counted.addUnits(1);
    EXPECT_DOUBLE_EQ(counted.progressValue(), 0.25);
    counted.addEstimatedUnitsCount(4);
    EXPECT_DOUBLE_EQ(counted.progressValue(), 0.125);
    counted.addUnits(-3);
    // Far more units than the 8 estimated, yet the fraction is capped at 1.0.
    counted.addUnits(100);
    EXPECT_DOUBLE_EQ(counted.progressValue(), 1.0);

    PercentagesProgress percentages(1.0);
    std::vector<double> values;
    auto subscription = percentages.progressValuePublisher().sink([&](double v) { values.push_back(v); });
    percentages.setCurrentValue(0.5);
    percentages.setCurrentValue(1.0);
    // Setting the same value again publishes nothing, so 1.0 appears once in the expected list.
    percentages.setCurrentValue(1.0);
    EXPECT_EQ(values, (std::vector<double>{0.0, 0.5, 1.0}));
    EXPECT_DOUBLE_EQ(PercentagesProgress(2.0).estimatedPercentages(), 2.0);
}

TEST(ScanTasks, TaskProgressSubjectChangesInPlaceAndPublishesBeforeUpdateReturns) {
    TaskProgressSubject<ScanProgress> subject(ScanProgress{});
    std::vector<ScanProgress> seen;
    auto subscription = subject.taskProgressValuePublisher().sink([&](const ScanProgress& p) { seen.push_back(p); });
    subject.update([](ScanProgress& p) { p.activePath = "/a"; });
    // One entry from subscribing and one from the update, checked without any waiting because
    // publishing happens inside `update`.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen.front(), ScanProgress{});
    EXPECT_EQ(seen.back().activePath, "/a");
    EXPECT_EQ(subject.taskProgressValue().activePath, "/a");
}

TEST(ScanTasks, TaskNamesAndInnerObjects) {
    PollingTask task(1);
    EXPECT_EQ(task.name(), "PollingTask<scan>");
    InnerControllable& inner = task;
    // The same object must be reached through the interface and through the task, so a pause made
    // on one is visible on the other.
    EXPECT_EQ(&inner.controllable(), &task.controllable());
    task.pause();
    EXPECT_TRUE(task.controllable().isPaused());

    // Leaves `name()` alone, so the default applies: the bare type name, without the enclosing
    // scopes.
    struct DefaultNamed final : ProcessingTask<int> {
        int execute() override { return 1; }
    };
    EXPECT_EQ(DefaultNamed().name(), "DefaultNamed");
}

TEST(SerialTaskQueue, RunsTasksInOrderOnOneWorkerAndHandsOverErrors) {
    SerialTaskQueue queue("scan-tasks-test");
    std::mutex mutex;
    std::vector<std::string> log;
    std::set<std::thread::id> workers;
    std::promise<void> allDone;
    auto record = [&](std::string entry) {
        std::lock_guard lock(mutex);
        log.push_back(std::move(entry));
        workers.insert(std::this_thread::get_id());
    };
    queue.enqueue(std::make_shared<PollingTask>(3), [&](std::expected<Ending, std::exception_ptr> r) {
        record(r && *r == Ending::finished ? "first finished" : "first?");
    });
    // Item 0 finishes and item 1 throws. The error arrives as the unexpected value, and the third
    // task running afterwards shows that the worker survived it.
    queue.enqueue(std::make_shared<PollingTask>(3, 1), [&](std::expected<Ending, std::exception_ptr> r) {
        record(!r && r.error() ? "second failed" : "second?");
    });
    queue.enqueue(std::make_shared<PollingTask>(1), [&](std::expected<Ending, std::exception_ptr>) {
        record("third");
        allDone.set_value();
    });
    // Tasks run in order, so the third completion implies that the first two have been recorded.
    allDone.get_future().wait();
    std::lock_guard lock(mutex);
    EXPECT_EQ(log, (std::vector<std::string>{"first finished", "second failed", "third"}));
    EXPECT_EQ(workers.size(), 1u);
    EXPECT_FALSE(workers.contains(std::this_thread::get_id()));
}

TEST(RecordingModuleScanner, RecordsCallsAndFinishesThePendingScan) {
    Testing::RecordingModuleScanner scanner;
    int completions = 0;
    auto shown = scanner.startScan([&] { ++completions; });
    std::vector<float> progress;
    auto subscription = shown.progress.sink([&](float v) { progress.push_back(v); });
    scanner.progress.send(0.5f);
    scanner.pauseScan();
    scanner.resumeScan();
    scanner.stopScan();
    // `stopScan()` is only recorded and leaves the completion pending, so the first finish
    // succeeds. That call clears it, so the second returns false and the count stays at 1.
    EXPECT_TRUE(scanner.finishScan());
    EXPECT_FALSE(scanner.finishScan());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.5f}));
    EXPECT_EQ(scanner.calls(), (std::vector<std::string>{"startScan", "pauseScan", "resumeScan", "stopScan"}));
}

} // namespace
} // namespace Platform::ScanTasks
