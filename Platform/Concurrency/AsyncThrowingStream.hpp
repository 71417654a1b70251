#pragma once

#include <Platform/Concurrency/StreamBuffering.hpp>
#include <Platform/Concurrency/StreamState.hpp>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace Platform::Concurrency {

/// An `AsyncStream` whose producer may end it with an error: the consumer receives the buffered elements, then
/// `next()` throws that error once, then the stream is over. Cancellation of the iterating task still ends the
/// iteration without an error.
template <typename T> class AsyncThrowingStream {
public:
    using Element = T;
    using Iterator = detail::StreamIterator<T>;

    /// The producers' handle; copies share the stream.
    class Continuation {
    public:
        YieldResult<T> yield(T element) const { return state_->yield(std::move(element)); }
        /// Ends the stream without an error. Only the first `finish` counts.
        void finish() const { state_->finish(); }
        /// Ends the stream with `error` (none means without one). Only the first `finish` counts.
        void finish(std::exception_ptr error) const { state_->finish(std::move(error)); }
        template <typename E>
        requires std::derived_from<E, std::exception>
        void finish(E error) const { state_->finish(std::make_exception_ptr(std::move(error))); }
        /// Runs once when the stream ends, on the thread that ends it; at once when it has ended already.
        void onTermination(std::function<void(StreamTermination)> handler) const {
            state_->setOnTermination(std::move(handler));
        }

    private:
        friend class AsyncThrowingStream;
        explicit Continuation(std::shared_ptr<detail::StreamState<T>> state) : state_(std::move(state)) {}
        std::shared_ptr<detail::StreamState<T>> state_;
    };

    struct Parts;

    [[nodiscard]] static Parts makeStream(BufferingPolicy policy = BufferingPolicy::unbounded());

    /// A stream whose continuation `build` receives, at once and on the calling thread.
    explicit AsyncThrowingStream(const std::function<void(Continuation)>& build,
                                 BufferingPolicy policy = BufferingPolicy::unbounded())
        : AsyncThrowingStream(std::make_shared<detail::StreamState<T>>(policy)) {
        build(Continuation(consumer_->state));
    }

    /// A stream with no producer of its own: each `next()` calls `produce` on the consumer's thread, so nothing is
    /// handed between threads. Nothing from `produce` ends the stream; an error from it is thrown to the consumer
    /// and ends the stream. Ending the iteration early destroys `produce` with what it holds.
    [[nodiscard]] static AsyncThrowingStream unfolding(std::move_only_function<std::optional<T>()> produce) {
        auto state = std::make_shared<detail::StreamState<T>>(BufferingPolicy::unbounded());
        state->setProducer(std::move(produce));
        return AsyncThrowingStream(std::move(state));
    }

    /// Starts the one iteration of this stream. Its `next()` may throw the producer's error.
    [[nodiscard]] Iterator makeIterator() const { return Iterator(consumer_); }
    typename Iterator::Cursor begin() const { return typename Iterator::Cursor(makeIterator()); }
    std::default_sentinel_t end() const { return {}; }

private:
    explicit AsyncThrowingStream(std::shared_ptr<detail::StreamState<T>> state)
        : consumer_(std::make_shared<detail::StreamConsumer<T>>(std::move(state))) {}

    std::shared_ptr<detail::StreamConsumer<T>> consumer_;
};

template <typename T> struct AsyncThrowingStream<T>::Parts {
    AsyncThrowingStream stream;
    Continuation continuation;
};

template <typename T> auto AsyncThrowingStream<T>::makeStream(BufferingPolicy policy) -> Parts {
    auto state = std::make_shared<detail::StreamState<T>>(policy);
    return Parts{AsyncThrowingStream(state), Continuation(state)};
}

} // namespace Platform::Concurrency
