#pragma once

#include <Platform/Concurrency/SerialExecutor.hpp>

#include <functional>

namespace Platform::HealthMonitor::detail {

/// The serial executor of one monitor, with the synchronous hand-over that `BaseMonitor::performSync` builds on.
class MonitorExecutor {
public:
    MonitorExecutor();

    /// Runs `job` on the executor and waits for it; on the executor's own thread it runs at once, so a block that
    /// reaches back into its monitor does not wait for itself. An error of `job` comes back to the caller.
    void runSync(std::move_only_function<void()> job);
    void enqueue(Concurrency::Executor::Job job) { executor_.enqueue(std::move(job)); }
    [[nodiscard]] bool isCurrent() const { return executor_.isCurrent(); }

private:
    Concurrency::SerialExecutor executor_;
};

} // namespace Platform::HealthMonitor::detail
