#include <Platform/HealthMonitor/BaseMonitor.hpp>

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using Platform::Foundation::Date;
using Platform::HealthMonitor::BaseMonitor;

namespace {

struct TestReport {
    Date at;
    int updates = 0;
    friend bool operator==(const TestReport&, const TestReport&) = default;
};

/// Records its hooks; `steps` and `updates` are touched only on the monitor's executor.
class TestMonitor final : public BaseMonitor<TestReport> {
public:
    TestMonitor() = default;
    explicit TestMonitor(DateProvider now) : BaseMonitor(std::move(now)) {}
    ~TestMonitor() override {
        if (onDestroy) {
            onDestroy();
        }
    }

    using BaseMonitor::performAsyncUpdate;
    using BaseMonitor::performSync;

    std::vector<std::string> takeSteps() {
        return performSync([this] { return std::exchange(steps, {}); });
    }

    std::vector<std::string> steps;
    int updates = 0;
    bool reportsNothing = false;
    /// Runs first in the destructor, before the executor drains.
    std::function<void()> onDestroy;

protected:
    void onStartMonitoring() override {
        BaseMonitor::onStartMonitoring();
        // A hook that reaches back into its monitor, as ending sessions on stop does.
        steps.push_back(performSync([] { return std::string("start"); }));
    }
    void onStopMonitoring() override {
        BaseMonitor::onStopMonitoring();
        performSync([this] { steps.push_back(performSync([] { return std::string("stop"); })); });
    }
    std::optional<TestReport> buildReport() override {
        steps.push_back("report");
        if (reportsNothing) {
            return std::nullopt;
        }
        return TestReport{dateProvider(), updates};
    }
};

} // namespace

TEST(BaseMonitor, StartAndStopHooksRunOncePerChangeInOrder) {
    TestMonitor monitor([] { return Date(100); });
    monitor.stopMonitoring();
    EXPECT_FALSE(monitor.isMonitoring());
    monitor.startMonitoring();
    EXPECT_TRUE(monitor.isMonitoring());
    monitor.startMonitoring();
    EXPECT_EQ(monitor.report(), (TestReport{Date(100), 0}));
    monitor.stopMonitoring();
    monitor.stopMonitoring();
    EXPECT_FALSE(monitor.isMonitoring());
    monitor.startMonitoring();
    EXPECT_EQ(monitor.takeSteps(), (std::vector<std::string>{"start", "report", "stop", "start"}));
}

TEST(BaseMonitor, PerformSyncRunsOnTheMonitorsExecutorAndAtOnceFromIt) {
    TestMonitor monitor;
    const auto executorThread = monitor.performSync([] { return std::this_thread::get_id(); });
    EXPECT_NE(executorThread, std::this_thread::get_id());
    EXPECT_EQ(monitor.performSync([] { return std::this_thread::get_id(); }), executorThread);

    // Nested from a block, and from an update block: each inner call runs in place on the same thread.
    const int nested = monitor.performSync([&] {
        return monitor.performSync([&] {
            EXPECT_EQ(std::this_thread::get_id(), executorThread);
            return 41;
        }) + 1;
    });
    EXPECT_EQ(nested, 42);
    monitor.performAsyncUpdate([&] {
        monitor.performSync([&] { monitor.steps.push_back("inner"); });
        monitor.steps.push_back("outer");
        return false;
    });
    EXPECT_EQ(monitor.takeSteps(), (std::vector<std::string>{"inner", "outer"}));
}

TEST(BaseMonitor, PerformSyncHandsBackTheBlocksError) {
    TestMonitor monitor;
    EXPECT_THROW(monitor.performSync([]() -> int { throw std::runtime_error("broken"); }), std::runtime_error);
    EXPECT_THROW(monitor.performSync([&] { monitor.performSync([] { throw std::logic_error("inner"); }); }),
                 std::logic_error);
    EXPECT_EQ(monitor.performSync([] { return 7; }), 7);
}

TEST(BaseMonitor, AsyncUpdatesRunOneAtATimeInOrderAndSignalChanges) {
    TestMonitor monitor([] { return Date(5); });
    std::vector<std::uint64_t> changes; // written on the executor, read after a synchronous call
    auto subscription = monitor.reportDidChange().sink([&](const std::uint64_t& count) { changes.push_back(count); });

    std::vector<int> order;
    for (int i = 0; i < 5; ++i) {
        monitor.performAsyncUpdate([&order, i] {
            order.push_back(i);
            return i % 2 == 0;
        });
    }
    std::vector<std::jthread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&monitor] {
            for (int i = 0; i < 250; ++i) {
                monitor.performAsyncUpdate([&monitor] {
                    ++monitor.updates; // unguarded on purpose: the executor is what serialises it
                    return false;
                });
            }
        });
    }
    threads.clear();

    // The report is queued behind every update above.
    EXPECT_EQ(monitor.report(), (TestReport{Date(5), 1000}));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(changes, (std::vector<std::uint64_t>{1, 2, 3}));
}

TEST(BaseMonitor, DatesComeFromTheSystemClockUnlessInjected) {
    const Date before = Date::now();
    TestMonitor monitor;
    const auto report = monitor.report();
    ASSERT_TRUE(report.has_value());
    EXPECT_GE(report->at, before);
    EXPECT_LE(report->at, Date::now());

    monitor.reportsNothing = true;
    EXPECT_EQ(monitor.report(), std::nullopt);
}

TEST(BaseMonitor, UpdatesStillQueuedWhenTheMonitorGoesFindItGone) {
    std::atomic<int> ran = 0;
    std::atomic<int> changes = 0;
    auto monitor = std::make_shared<TestMonitor>();
    auto subscription = monitor->reportDidChange().sink([&](const std::uint64_t&) { ++changes; });
    // Holds the executor until the monitor's destructor has begun, so every update below runs after it.
    std::promise<void> gate;
    monitor->onDestroy = [&gate] { gate.set_value(); };
    monitor->performAsyncUpdate([opened = gate.get_future()]() mutable {
        opened.wait();
        return false;
    });
    const std::weak_ptr<TestMonitor> weak = monitor;
    for (int i = 0; i < 100; ++i) {
        monitor->performAsyncUpdate([weak, &ran] {
            ++ran;
            const auto alive = weak.lock();
            if (!alive) {
                return false;
            }
            ++alive->updates;
            return true;
        });
    }
    monitor.reset();
    EXPECT_EQ(ran.load(), 100);
    EXPECT_EQ(changes.load(), 0);
}
