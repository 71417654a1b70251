#include <Platform/HealthMonitor/MonitorExecutor.hpp>

#include <condition_variable>
#include <exception>
#include <mutex>

namespace Platform::HealthMonitor::detail {

MonitorExecutor::MonitorExecutor() : executor_("health-monitor") {}

void MonitorExecutor::runSync(std::move_only_function<void()> job) {
    if (executor_.isCurrent()) {
        job();
        return;
    }
    std::mutex mutex;
    std::condition_variable finished;
    // Guarded by mutex.
    bool done = false;
    std::exception_ptr error;
    executor_.enqueue([&] {
        try {
            job();
        } catch (...) {
            error = std::current_exception();
        }
        // Notified under the lock: the waiter owns these locals and may leave as soon as it sees `done`.
        std::lock_guard lock(mutex);
        done = true;
        finished.notify_one();
    });
    std::unique_lock lock(mutex);
    finished.wait(lock, [&] { return done; });
    if (error) {
        std::rethrow_exception(error);
    }
}

} // namespace Platform::HealthMonitor::detail
