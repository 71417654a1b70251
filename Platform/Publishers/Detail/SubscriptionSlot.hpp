#pragma once

#include <Platform/Publishers/Cancellable.hpp>

#include <memory>
#include <mutex>
#include <utility>

namespace Platform::Publishers::detail {

/// Holds an upstream subscription that may arrive after its cancellation was asked for, on another thread.
class SubscriptionSlot {
public:
    /// Keeps `subscription`, or cancels it at once when the slot was cancelled or closed already.
    void set(std::shared_ptr<Cancellable> subscription) {
        {
            std::lock_guard lock(mutex_);
            if (!closed_) {
                subscription_ = std::move(subscription);
                return;
            }
        }
        subscription->cancel();
    }
    /// Cancels the held subscription and every later one.
    void cancel() {
        std::shared_ptr<Cancellable> subscription;
        {
            std::lock_guard lock(mutex_);
            closed_ = true;
            subscription = std::move(subscription_);
        }
        if (subscription) {
            subscription->cancel();
        }
    }
    /// Lets go of the subscription without cancelling it: its publisher has completed.
    void release() {
        std::shared_ptr<Cancellable> subscription;
        std::lock_guard lock(mutex_);
        closed_ = true;
        subscription = std::move(subscription_);
    }
    [[nodiscard]] bool isClosed() const {
        std::lock_guard lock(mutex_);
        return closed_;
    }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<Cancellable> subscription_; // guarded by mutex_
    bool closed_ = false;                       // guarded by mutex_
};

} // namespace Platform::Publishers::detail
