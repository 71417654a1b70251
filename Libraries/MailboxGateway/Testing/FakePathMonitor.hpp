#pragma once

#include <MailboxGateway/Transport/GmailConnectivityWaiter.hpp>

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace MailboxGateway::Testing {

/// A path monitor that reports what the test sends. Records its starts and cancels; like the real one it delivers
/// updates on the start's queue and none after `cancel()`.
class FakePathMonitor final : public GmailPathMonitoring {
public:
    /// When set, this update is sent from inside `start`, as a monitor reports the current path at once.
    explicit FakePathMonitor(std::optional<bool> initialUpdate = std::nullopt) : initialUpdate_(initialUpdate) {}

    void start(std::shared_ptr<Platform::Concurrency::Executor> queue, std::function<void(bool)> onUpdate) override;
    void cancel() override;

    /// Queues one update; dropped when the monitor is not started or is cancelled by the time it runs.
    void send(bool satisfied);

    [[nodiscard]] std::size_t startCount() const;
    [[nodiscard]] std::size_t cancelCount() const;
    /// Waits until the monitor has been started.
    void waitForStart() const;

private:
    struct State {
        mutable std::mutex mutex;
        mutable std::condition_variable changed;
        std::size_t starts = 0;
        std::size_t cancels = 0;
        bool cancelled = false;
        std::function<void(bool)> onUpdate;
        std::shared_ptr<Platform::Concurrency::Executor> queue;
    };

    std::optional<bool> initialUpdate_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

/// A monitor maker that hands out `FakePathMonitor`s and keeps them for the test.
class FakePathMonitorMaker {
public:
    explicit FakePathMonitorMaker(std::optional<bool> initialUpdate = std::nullopt) : initialUpdate_(initialUpdate) {}

    [[nodiscard]] NWPathConnectivityWaiter::MonitorMaker maker();
    [[nodiscard]] std::vector<std::shared_ptr<FakePathMonitor>> monitors() const;
    /// Waits until `count` monitors have been made and started.
    void waitForStartedMonitors(std::size_t count) const;

private:
    struct Made {
        mutable std::mutex mutex;
        mutable std::condition_variable changed;
        std::vector<std::shared_ptr<FakePathMonitor>> monitors;
    };
    std::optional<bool> initialUpdate_;
    std::shared_ptr<Made> made_ = std::make_shared<Made>();
};

} // namespace MailboxGateway::Testing
