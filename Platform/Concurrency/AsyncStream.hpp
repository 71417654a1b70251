#pragma once

#include <Platform/Concurrency/StreamBuffering.hpp>
#include <Platform/Concurrency/StreamState.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace Platform::Concurrency {

/// An asynchronous sequence of `T` fed through a continuation: producers `yield` without ever blocking, one
/// consumer iterates. The stream ends when the producer calls `finish`, and also, for producers, when the consumer
/// stops iterating, is cancelled while waiting, or drops the stream; `onTermination` runs once in every case.
///
///     auto [stream, continuation] = AsyncStream<int>::makeStream();
///     for (int value : stream) { ... }                    // or:
///     auto it = stream.makeIterator();
///     while (auto value = it.next()) { ... }
///
/// Iteration ends, without an error, when the iterating task is cancelled.
template <typename T> class AsyncStream {
public:
    using Element = T;
    using Iterator = detail::StreamIterator<T>;

    /// The producers' handle; copies share the stream.
    class Continuation {
    public:
        /// Hands `element` to the consumer or buffers it as the policy allows.
        YieldResult<T> yield(T element) const { return state_->yield(std::move(element)); }
        /// Ends the stream; buffered elements are still delivered. Only the first call counts.
        void finish() const { state_->finish(); }
        /// Runs once when the stream ends, on the thread that ends it; at once when it has ended already.
        void onTermination(std::function<void(StreamTermination)> handler) const {
            state_->setOnTermination(std::move(handler));
        }

    private:
        friend class AsyncStream;
        explicit Continuation(std::shared_ptr<detail::StreamState<T>> state) : state_(std::move(state)) {}
        std::shared_ptr<detail::StreamState<T>> state_;
    };

    struct Parts;

    /// A stream and its continuation.
    [[nodiscard]] static Parts makeStream(BufferingPolicy policy = BufferingPolicy::unbounded());

    /// A stream whose continuation `build` receives, at once and on the calling thread.
    explicit AsyncStream(const std::function<void(Continuation)>& build,
                         BufferingPolicy policy = BufferingPolicy::unbounded())
        : AsyncStream(std::make_shared<detail::StreamState<T>>(policy)) {
        build(Continuation(consumer_->state));
    }

    /// A stream with no producer of its own: each `next()` calls `produce` on the consumer's thread. Nothing from
    /// `produce` ends the stream. Ending the iteration early destroys `produce` with what it holds.
    [[nodiscard]] static AsyncStream unfolding(std::move_only_function<std::optional<T>()> produce) {
        auto state = std::make_shared<detail::StreamState<T>>(BufferingPolicy::unbounded());
        state->setProducer(std::move(produce));
        return AsyncStream(std::move(state));
    }

    /// Starts the one iteration of this stream.
    [[nodiscard]] Iterator makeIterator() const { return Iterator(consumer_); }
    typename Iterator::Cursor begin() const { return typename Iterator::Cursor(makeIterator()); }
    std::default_sentinel_t end() const { return {}; }

private:
    explicit AsyncStream(std::shared_ptr<detail::StreamState<T>> state)
        : consumer_(std::make_shared<detail::StreamConsumer<T>>(std::move(state))) {}

    std::shared_ptr<detail::StreamConsumer<T>> consumer_;
};

template <typename T> struct AsyncStream<T>::Parts {
    AsyncStream stream;
    Continuation continuation;
};

template <typename T> auto AsyncStream<T>::makeStream(BufferingPolicy policy) -> Parts {
    auto state = std::make_shared<detail::StreamState<T>>(policy);
    return Parts{AsyncStream(state), Continuation(state)};
}

} // namespace Platform::Concurrency
