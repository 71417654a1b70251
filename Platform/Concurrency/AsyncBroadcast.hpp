#pragma once

#include <Platform/Concurrency/AsyncStream.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Platform::Concurrency {

/// One sequence of `T` shared by any number of iterations: each `subscribe` gets an unbounded stream of the
/// elements sent from then on, in the order sent; nothing is replayed. `send` may be called from any thread and
/// never blocks for long. `finish` ends every stream (buffered elements are still delivered); later sends are
/// dropped and later subscriptions end at once. Copies share the sequence.
template <typename T> class AsyncBroadcast {
public:
    using Iterator = typename AsyncStream<T>::Iterator;

    AsyncBroadcast() : state_(std::make_shared<State>()) {}

    /// A stream of the elements sent after this call.
    [[nodiscard]] AsyncStream<T> subscribe() const {
        auto [stream, continuation] = AsyncStream<T>::makeStream();
        std::uint64_t id = 0;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->finished) {
                continuation.finish();
                return std::move(stream);
            }
            id = state_->nextID++;
            state_->subscribers.push_back({id, continuation});
        }
        // Registered outside the lock: the hook takes it, and runs at once when the consumer is already gone.
        continuation.onTermination([weak = std::weak_ptr<State>(state_), id](StreamTermination) {
            if (auto state = weak.lock()) {
                std::lock_guard lock(state->mutex);
                std::erase_if(state->subscribers, [id](const Subscriber& s) { return s.id == id; });
            }
        });
        return std::move(stream);
    }

    /// Subscribes and starts iterating at once.
    [[nodiscard]] Iterator makeIterator() const { return subscribe().makeIterator(); }
    typename Iterator::Cursor begin() const { return typename Iterator::Cursor(makeIterator()); }
    std::default_sentinel_t end() const { return {}; }

    /// Hands `element` to every current subscriber. Dropped after `finish`.
    void send(const T& element) const {
        // Yielding under the lock keeps one order of sends across all subscribers; a yield never calls back.
        std::lock_guard lock(state_->mutex);
        if (state_->finished) {
            return;
        }
        for (const Subscriber& subscriber : state_->subscribers) {
            subscriber.continuation.yield(element);
        }
    }

    /// Ends every stream; only the first call counts. Returns whether this call ended the sequence.
    bool finish() const {
        std::vector<Subscriber> ended;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->finished) {
                return false;
            }
            state_->finished = true;
            ended.swap(state_->subscribers);
        }
        for (const Subscriber& subscriber : ended) {
            subscriber.continuation.finish();
        }
        return true;
    }

    /// How many streams are open now; lets a test know that an iteration on another thread has started.
    [[nodiscard]] std::size_t subscriberCount() const {
        std::lock_guard lock(state_->mutex);
        return state_->subscribers.size();
    }

    [[nodiscard]] bool isFinished() const {
        std::lock_guard lock(state_->mutex);
        return state_->finished;
    }

private:
    struct Subscriber {
        std::uint64_t id;
        typename AsyncStream<T>::Continuation continuation;
    };
    struct State {
        std::mutex mutex;
        bool finished = false;               // guarded by mutex
        std::uint64_t nextID = 0;            // guarded by mutex
        std::vector<Subscriber> subscribers; // guarded by mutex
    };

    std::shared_ptr<State> state_;
};

} // namespace Platform::Concurrency
