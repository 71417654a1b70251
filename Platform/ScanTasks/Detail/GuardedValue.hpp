#pragma once

#include <Platform/Publishers/CurrentValueSubject.hpp>

#include <mutex>
#include <utility>

namespace Platform::ScanTasks::detail {

/// A value changed from any thread and published after each change. The change and its send happen under one
/// lock, so subscribers see the values in the order they were made; the lock is recursive because a subscriber
/// runs on the changing thread and may read the value (or change it) again.
template <typename T> class GuardedValue {
public:
    explicit GuardedValue(T initial) : value_(initial), subject_(std::move(initial)) {}

    [[nodiscard]] T get() const {
        std::lock_guard lock(mutex_);
        return value_;
    }
    /// Runs `change` on the value in place, then publishes the new value (when `change` answers true, for a
    /// `bool`-returning change).
    template <typename Change> void update(Change&& change) {
        std::lock_guard lock(mutex_);
        if constexpr (std::is_same_v<decltype(change(value_)), bool>) {
            if (!change(value_)) {
                return;
            }
        } else {
            change(value_);
        }
        subject_.send(value_);
    }
    [[nodiscard]] Publishers::AnyPublisher<T, Publishers::Never> publisher() const {
        return subject_.eraseToAnyPublisher();
    }

private:
    mutable std::recursive_mutex mutex_;
    T value_; // guarded by mutex_
    Publishers::CurrentValueSubject<T, Publishers::Never> subject_;
};

} // namespace Platform::ScanTasks::detail
