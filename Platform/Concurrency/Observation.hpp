#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Platform::Concurrency {

namespace detail {

/// One `withObservationTracking` call: its change action, run at most once.
class ObservationTracker {
public:
    explicit ObservationTracker(std::function<void()> onChange) : onChange_(std::move(onChange)) {}
    void fire();
    /// True once a change has run (or is running) the action.
    [[nodiscard]] bool hasFired();

private:
    std::mutex mutex_;
    std::function<void()> onChange_; // guarded by mutex_; taken out by the first change
};

/// What every `Observed` property shares: the trackers that read it since its last change.
class ObservedBase {
protected:
    ObservedBase() = default;
    ObservedBase(const ObservedBase&) = delete;
    ObservedBase& operator=(const ObservedBase&) = delete;

    /// Registers the calling thread's current tracker, if one is recording.
    void noteRead() const;
    /// Fires, outside the lock, every tracker registered since the last change.
    void noteChange();

private:
    mutable std::mutex mutex_;
    mutable std::vector<std::shared_ptr<ObservationTracker>> trackers_; // guarded by mutex_
};

} // namespace detail

/// A property of an observable object: reading it inside `withObservationTracking` subscribes the tracking to its
/// next change. Values are not compared: setting an equal value is a change.
///
///     struct Model { Observed<int> count{0}; };
///     model.count.set(model.count.get() + 1);
template <typename T> class Observed : private detail::ObservedBase {
public:
    explicit Observed(T initial = T()) : value_(std::move(initial)) {}

    [[nodiscard]] T get() const {
        noteRead();
        std::lock_guard lock(mutex_);
        return value_;
    }

    /// Reads as `get` does, handing `reader` the value in place instead of a copy: for a large value read often.
    /// `reader` must neither read nor set this property.
    template <typename Reader> decltype(auto) read(Reader&& reader) const {
        noteRead();
        std::lock_guard lock(mutex_);
        return std::forward<Reader>(reader)(std::as_const(value_));
    }

    /// Replaces the value, then runs the change actions of the trackings that read it, on this thread.
    void set(T value) {
        {
            std::lock_guard lock(mutex_);
            value_ = std::move(value);
        }
        noteChange();
    }

private:
    mutable std::mutex mutex_;
    T value_; // guarded by mutex_
};

/// Runs `apply` and records the `Observed` properties it reads; the first later change of any of them runs
/// `onChange` once, on the thread that makes the change, after the change. Track again to hear of the next one.
void withObservationTracking(const std::function<void()>& apply, std::function<void()> onChange);

} // namespace Platform::Concurrency
