#pragma once

#include <functional>
#include <mutex>
#include <utility>

namespace RuvoHarness {

/// A value behind one non-recursive lock, shared by its owners (hold it in a `std::shared_ptr`). Reading and then
/// writing `value` are two locked steps: a change that depends on the old value goes through `mutate`. A body must
/// not use the same box again.
template <typename Value> class Atomic {
public:
    explicit Atomic(Value initial) : storedValue_(std::move(initial)) {}
    Atomic(const Atomic&) = delete;
    Atomic& operator=(const Atomic&) = delete;

    /// A copy of the value.
    [[nodiscard]] Value value() const {
        const std::lock_guard lock(lock_);
        return storedValue_;
    }

    void setValue(Value newValue) {
        const std::lock_guard lock(lock_);
        storedValue_ = std::move(newValue);
    }

    /// Runs `body` on the stored value itself with the lock held and gives back the body's result. When the body
    /// throws, the lock is released, what it changed stays, and the error reaches the caller.
    template <typename Body> decltype(auto) mutate(Body&& body) {
        const std::lock_guard lock(lock_);
        return std::invoke(std::forward<Body>(body), storedValue_);
    }

    /// The same as `mutate`.
    template <typename Body> decltype(auto) withValue(Body&& body) { return mutate(std::forward<Body>(body)); }

private:
    mutable std::mutex lock_;
    Value storedValue_; // guarded by lock_
};

} // namespace RuvoHarness
