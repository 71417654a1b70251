#pragma once

#include <Platform/Concurrency/Clock.hpp>
#include <Platform/Concurrency/SerialExecutor.hpp>
#include <Platform/NetworkPath/PathMonitor.hpp>

#include <functional>
#include <memory>
#include <mutex>

namespace MailboxGateway {

/// How the request executor waits for the network to come back.
class GmailConnectivityWaiting {
public:
    virtual ~GmailConnectivityWaiting() = default;
    /// True as soon as a usable network path is reported within `timeout` seconds; false when the time passes
    /// first or the calling task is cancelled. Never throws.
    [[nodiscard]] virtual bool waitForConnectivity(double timeout) = 0;
};

/// A single-use network path monitor.
class GmailPathMonitoring {
public:
    virtual ~GmailPathMonitoring() = default;
    /// Installs the handler and starts monitoring; every path update calls `onUpdate` on `queue` with true for a
    /// satisfied path and false for any other.
    virtual void start(std::shared_ptr<Platform::Concurrency::Executor> queue, std::function<void(bool)> onUpdate) = 0;
    /// Removes the handler and stops monitoring for good.
    virtual void cancel() = 0;
};

/// `GmailPathMonitoring` over the system's path monitor. Its lock keeps `start` and `cancel` from interleaving, so
/// a cancel that comes during the start leaves the monitor stopped and without a handler.
class NetworkPathMonitorSource final : public GmailPathMonitoring {
public:
    NetworkPathMonitorSource();

    void start(std::shared_ptr<Platform::Concurrency::Executor> queue, std::function<void(bool)> onUpdate) override;
    void cancel() override;

private:
    std::unique_ptr<Platform::NetworkPath::PathMonitor> monitor_; // reached under lock_
    std::mutex lock_;
};

/// Waits for a usable network path with a fresh monitor per wait; the first of a satisfied path, the time-out and
/// the task's cancellation gives the answer, and the monitor and timer of the wait are torn down with it. Any
/// number of waits may run at the same time; they share only the serial queue their updates and time-outs run on.
class NWPathConnectivityWaiter final : public GmailConnectivityWaiting {
public:
    using MonitorMaker = std::function<std::shared_ptr<GmailPathMonitoring>()>;

    /// A maker of `NetworkPathMonitorSource`s.
    [[nodiscard]] static MonitorMaker defaultMonitorMaker();

    /// Time-outs are measured on `clock` (the continuous clock unless told).
    explicit NWPathConnectivityWaiter(MonitorMaker makeMonitor = defaultMonitorMaker(),
                                      std::shared_ptr<const Platform::Concurrency::Clock> clock = nullptr);

    [[nodiscard]] bool waitForConnectivity(double timeout) override;

private:
    class SingleAnswer;
    class TimeoutItem;

    std::shared_ptr<Platform::Concurrency::SerialExecutor> queue_;
    MonitorMaker makeMonitor_;
    std::shared_ptr<const Platform::Concurrency::Clock> clock_;
};

} // namespace MailboxGateway
