#pragma once

#include <functional>
#include <mutex>
#include <type_traits>
#include <utility>

namespace RuvoFoundationExtensions {

/// A value behind a lock, read and changed only under it; share the object by reference (`std::shared_ptr`).
/// Bodies run with the lock held: keep them short and synchronous, and never use the same `Atomic` inside one.
template <typename Value> class Atomic {
public:
    explicit Atomic(Value initial) : value_(std::move(initial)) {}
    Atomic(const Atomic&) = delete;
    Atomic& operator=(const Atomic&) = delete;

    /// A copy of the value.
    [[nodiscard]] Value value() const {
        std::lock_guard lock(mutex_);
        return value_;
    }

    /// Changes the value in place and returns a copy of it after the change. When `body` throws, what it changed
    /// before throwing stays, and the error reaches the caller after the lock is released.
    template <typename Body> Value mutate(Body&& body) {
        std::lock_guard lock(mutex_);
        std::invoke(std::forward<Body>(body), value_);
        return value_;
    }

    /// Runs `body` on a copy of the value, with the lock held, and returns its result.
    template <typename Body> decltype(auto) access(Body&& body) const {
        std::lock_guard lock(mutex_);
        const Value copy = value_;
        return std::invoke(std::forward<Body>(body), copy);
    }

private:
    mutable std::mutex mutex_;
    Value value_; // guarded by mutex_
};

} // namespace RuvoFoundationExtensions
