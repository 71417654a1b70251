/*
 * Plays a network path monitor under a test's control: `send` puts a task on the queue given to
 * `start`, and that task calls the stored handler unless the monitor was cancelled first. Handler,
 * queue and counters sit in a shared state, so a queued task stays valid after the monitor object
 * is gone. The waiting methods block on condition variables and have no timeout.
 */
#include <MailboxGateway/Testing/FakePathMonitor.hpp>

#include <utility>

namespace MailboxGateway::Testing {

void FakePathMonitor::start(std::shared_ptr<Platform::Concurrency::Executor> queue,
                            std::function<void(bool)> onUpdate) {
    {
        std::lock_guard lock(state_->mutex);
        ++state_->starts;
        // A start after a cancel is still counted, but its handler is not stored, so the monitor
        // stays silent.
        if (!state_->cancelled) {
            state_->queue = std::move(queue);
            state_->onUpdate = std::move(onUpdate);
        }
    }
    state_->changed.notify_all();
    // Runs after the lock is released, because `send` takes the same non-recursive mutex.
    if (initialUpdate_) {
        send(*initialUpdate_);
    }
}

void FakePathMonitor::cancel() {
    {
        std::lock_guard lock(state_->mutex);
        ++state_->cancels;
        state_->cancelled = true;
        state_->onUpdate = nullptr;
    }
    state_->changed.notify_all();
}

void FakePathMonitor::send(bool satisfied) {
    std::shared_ptr<Platform::Concurrency::Executor> queue;
    {
        std::lock_guard lock(state_->mutex);
        queue = state_->queue;
    }
    if (!queue) {
        return;
    }
    queue->enqueue([state = state_, satisfied] {
        std::function<void(bool)> handler;
        {
            std::lock_guard lock(state->mutex);
            // Checked when the task runs, not when it is queued, so a cancel in between also drops
            // the update.
            if (state->cancelled) {
                return;
            }
            // The handler is copied and called without the lock, so it may itself call `cancel` or
            // `send`.
            handler = state->onUpdate;
        }
        if (handler) {
            handler(satisfied);
        }
    });
}

std::size_t FakePathMonitor::startCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->starts;
}

std::size_t FakePathMonitor::cancelCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->cancels;
}

void FakePathMonitor::waitForStart() const {
    std::unique_lock lock(state_->mutex);
    state_->changed.wait(lock, [&] { return state_->starts > 0; });
}

NWPathConnectivityWaiter::MonitorMaker FakePathMonitorMaker::maker() {
    // Captures the shared record, not the maker, so the returned function can outlive the maker.
    return [made = made_, initialUpdate = initialUpdate_] {
        auto monitor = std::make_shared<FakePathMonitor>(initialUpdate);
        {
            std::lock_guard lock(made->mutex);
            made->monitors.push_back(monitor);
        }
        made->changed.notify_all();
        return monitor;
    };
}

std::vector<std::shared_ptr<FakePathMonitor>> FakePathMonitorMaker::monitors() const {
    std::lock_guard lock(made_->mutex);
    return made_->monitors;
}

void FakePathMonitorMaker::waitForStartedMonitors(std::size_t count) const {
    std::vector<std::shared_ptr<FakePathMonitor>> monitors;
    {
        std::unique_lock lock(made_->mutex);
        made_->changed.wait(lock, [&] { return made_->monitors.size() >= count; });
        // Copied so that waiting for the starts does not hold the lock that making a monitor
        // needs.
        monitors = made_->monitors;
    }
    for (const auto& monitor : monitors) {
        monitor->waitForStart();
    }
}

} // namespace MailboxGateway::Testing
