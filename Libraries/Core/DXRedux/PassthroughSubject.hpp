#pragma once

#include <Platform/Concurrency/AsyncStream.hpp>

#include <exception>
#include <mutex>
#include <utility>
#include <vector>

namespace DXRedux {

/// Publishes every value sent to it to the subscribers of the moment, without keeping a current value: a
/// subscriber gets, in send order and none dropped, every value sent after it subscribed and nothing before.
/// Sending never waits for a subscriber. Streams end when the subject goes.
template <typename T> class PassthroughSubject {
public:
    PassthroughSubject() = default;
    PassthroughSubject(const PassthroughSubject&) = delete;
    PassthroughSubject& operator=(const PassthroughSubject&) = delete;

    ~PassthroughSubject() {
        for (const auto& subscriber : subscribers_) {
            subscriber.finish();
        }
    }

    /// Hands `value` to every subscriber. Concurrent senders are each delivered whole, in the order they take the
    /// subject's lock. A copy that cannot be made (no memory left) is left out for its subscriber alone, and its
    /// error thrown once the others have the value.
    void send(const T& value) {
        using Kind = typename Platform::Concurrency::YieldResult<T>::Kind;
        std::lock_guard guard(lock_);
        std::exception_ptr failed;
        // Yielding never blocks and runs no outside code, so it is done under the lock.
        std::erase_if(subscribers_, [&](const Continuation& subscriber) {
            try {
                return subscriber.yield(value).kind == Kind::terminated;
            } catch (...) {
                // Thrown out of the removal, it would leave the list half moved.
                failed = std::current_exception();
                return false;
            }
        });
        if (failed) {
            std::rethrow_exception(failed);
        }
    }

    /// A new unbounded stream of the values sent from now on; it leaves the subject at the first send after its
    /// reader stopped.
    [[nodiscard]] Platform::Concurrency::AsyncStream<T> subscribe() {
        auto [stream, continuation] = Platform::Concurrency::AsyncStream<T>::makeStream();
        std::lock_guard guard(lock_);
        subscribers_.push_back(std::move(continuation));
        return std::move(stream);
    }

private:
    using Continuation = typename Platform::Concurrency::AsyncStream<T>::Continuation;

    std::mutex lock_;
    std::vector<Continuation> subscribers_; // guarded by lock_
};

} // namespace DXRedux
