#pragma once

#include <Platform/Concurrency/AsyncStream.hpp>

#include <mutex>
#include <utility>
#include <vector>

namespace DXRedux {

/// Holds the latest value and publishes every value sent to it. A subscriber's stream starts with the value current
/// when it subscribed and then gets every later value, in order and none dropped, as it is sent. Streams end when
/// the subject goes.
template <typename T> class CurrentValueSubject {
public:
    explicit CurrentValueSubject(T value) : value_(std::move(value)) {}
    CurrentValueSubject(const CurrentValueSubject&) = delete;
    CurrentValueSubject& operator=(const CurrentValueSubject&) = delete;

    ~CurrentValueSubject() {
        for (const auto& subscriber : subscribers_) {
            subscriber.finish();
        }
    }

    [[nodiscard]] T value() const {
        std::lock_guard guard(lock_);
        return value_;
    }

    /// Makes `value` current and hands it to every subscriber. Senders must not overlap, or the order they send in is
    /// not the order subscribers see.
    void send(T value) {
        using Kind = typename Platform::Concurrency::YieldResult<T>::Kind;
        std::lock_guard guard(lock_);
        value_ = std::move(value);
        // Yielding never blocks and runs no outside code, so it is done under the lock: a subscriber that arrives
        // meanwhile gets this value exactly once, either as its first element or from this loop.
        std::erase_if(subscribers_, [&](const Continuation& subscriber) {
            return subscriber.yield(value_).kind == Kind::terminated;
        });
    }

    [[nodiscard]] Platform::Concurrency::AsyncStream<T> subscribe() {
        auto [stream, continuation] = Platform::Concurrency::AsyncStream<T>::makeStream();
        std::lock_guard guard(lock_);
        continuation.yield(value_);
        subscribers_.push_back(std::move(continuation));
        return stream;
    }

private:
    using Continuation = typename Platform::Concurrency::AsyncStream<T>::Continuation;

    mutable std::mutex lock_;
    /// Guarded by `lock_`.
    T value_;
    /// Guarded by `lock_`. A subscriber whose stream has ended leaves at the next `send`.
    std::vector<Continuation> subscribers_;
};

} // namespace DXRedux
