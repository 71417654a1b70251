#pragma once

#include <Platform/Publishers/Scheduler.hpp>

#include <memory>
#include <mutex>
#include <utility>

namespace Platform::Publishers::detail {

/// A scheduled action that its cancellable can stop and let go of, even while a run of it is queued.
class TimedAction {
public:
    explicit TimedAction(Scheduler::Action action) : action_(std::make_shared<Scheduler::Action>(std::move(action))) {}

    /// Runs the action unless cancelled; the action itself runs without the lock.
    void run() {
        std::shared_ptr<Scheduler::Action> action;
        {
            std::lock_guard lock(mutex_);
            action = action_;
        }
        if (action) {
            (*action)();
        }
    }
    void cancel() {
        std::shared_ptr<Scheduler::Action> action;
        std::lock_guard lock(mutex_);
        action = std::move(action_);
    }
    [[nodiscard]] bool isCancelled() {
        std::lock_guard lock(mutex_);
        return !action_;
    }

    /// A cancellable that cancels `action`.
    static AnyCancellable cancellable(const std::shared_ptr<TimedAction>& action) {
        return AnyCancellable([weak = std::weak_ptr<TimedAction>(action)] {
            if (auto strong = weak.lock()) {
                strong->cancel();
            }
        });
    }

private:
    std::mutex mutex_;
    std::shared_ptr<Scheduler::Action> action_; // guarded by mutex_; null once cancelled
};

} // namespace Platform::Publishers::detail
