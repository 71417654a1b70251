#pragma once

#include <Platform/Concurrency/AsyncStream.hpp>
#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/Clock.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/Concurrency/Wait.hpp>

#include <concepts>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace Platform::Concurrency {

/// The elements of `upstream` without those equal to the element just before them. The upstream is read on the
/// consumer's thread.
template <typename T>
requires std::equality_comparable<T>
[[nodiscard]] AsyncStream<T> removeDuplicates(AsyncStream<T> upstream) {
    return AsyncStream<T>::unfolding(
        [iterator = upstream.makeIterator(), last = std::optional<T>()]() mutable -> std::optional<T> {
            while (auto element = iterator.next()) {
                if (!last || !(*last == *element)) {
                    last = element;
                    return element;
                }
            }
            return std::nullopt;
        });
}

/// An element of `upstream` once `interval` has passed on `clock` with no newer one; each element restarts the
/// wait. When the upstream ends, the element still waiting is delivered at once, then the stream ends. Ending the
/// iteration stops the reading of the upstream.
template <typename T>
[[nodiscard]] AsyncStream<T> debounce(AsyncStream<T> upstream, Duration interval, std::shared_ptr<const Clock> clock) {
    struct State {
        std::mutex mutex;
        std::condition_variable_any changed;
        std::optional<T> pending;  // guarded by mutex
        Clock::Instant deadline{}; // guarded by mutex
        bool ended = false;        // guarded by mutex
    };
    auto [stream, continuation] = AsyncStream<T>::makeStream();
    auto state = std::make_shared<State>();

    // Yields and the finish happen under the state's lock (a yield never calls back), so an element taken by the
    // waiting side is never yielded after the reading side has finished the stream.
    Task<void> reader([state, continuation, interval, clock, upstream = std::move(upstream)] {
        for (const T& element : upstream) {
            std::lock_guard lock(state->mutex);
            state->pending = element;
            state->deadline = clock->now() + interval;
            state->changed.notify_all();
        }
        std::lock_guard lock(state->mutex);
        state->ended = true;
        if (state->pending) {
            continuation.yield(std::move(*state->pending));
            state->pending.reset();
        }
        continuation.finish();
        state->changed.notify_all();
    });
    Task<void> waiter([state, continuation, clock] {
        std::unique_lock lock(state->mutex);
        for (;;) {
            if (!waitUnlessCancelled(state->changed, lock, [&] { return state->pending || state->ended; }) ||
                state->ended) {
                return;
            }
            const Clock::Instant deadline = state->deadline;
            if (clock->now() >= deadline) {
                continuation.yield(std::move(*state->pending));
                state->pending.reset();
                continue;
            }
            lock.unlock();
            try {
                clock->sleepUntil(deadline);
            } catch (const CancellationError&) {
                return;
            }
            lock.lock();
        }
    });
    continuation.onTermination([reader, waiter](StreamTermination) {
        reader.cancel();
        waiter.cancel();
    });
    return std::move(stream);
}

} // namespace Platform::Concurrency
