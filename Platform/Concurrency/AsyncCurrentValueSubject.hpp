#pragma once

#include <Platform/Concurrency/AsyncStream.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Platform::Concurrency {

/// A current value shared by any number of iterations: each `subscribe` gets an unbounded stream that starts with
/// the value of the moment and then has every later one, also one equal to the value before. `send` may be called
/// from any thread and never blocks for long. `finish` ends every stream; later sends only change the value.
/// Copies share the subject.
template <typename T> class AsyncCurrentValueSubject {
public:
    explicit AsyncCurrentValueSubject(T value) : state_(std::make_shared<State>(std::move(value))) {}

    [[nodiscard]] T value() const {
        std::lock_guard lock(state_->mutex);
        return state_->value;
    }

    /// A stream of the current value and the values sent after this call.
    [[nodiscard]] AsyncStream<T> subscribe() const {
        auto [stream, continuation] = AsyncStream<T>::makeStream();
        std::uint64_t id = 0;
        {
            std::lock_guard lock(state_->mutex);
            continuation.yield(state_->value);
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

    /// Stores `value` and hands it to every current subscriber.
    void send(T value) const {
        // Yielding under the lock keeps one order of values across all subscribers; a yield never calls back.
        std::lock_guard lock(state_->mutex);
        state_->value = std::move(value);
        if (state_->finished) {
            return;
        }
        for (const Subscriber& subscriber : state_->subscribers) {
            subscriber.continuation.yield(state_->value);
        }
    }

    /// Ends every stream; only the first call counts.
    void finish() const {
        std::vector<Subscriber> ended;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->finished) {
                return;
            }
            state_->finished = true;
            ended.swap(state_->subscribers);
        }
        for (const Subscriber& subscriber : ended) {
            subscriber.continuation.finish();
        }
    }

    /// How many streams are open now.
    [[nodiscard]] std::size_t subscriberCount() const {
        std::lock_guard lock(state_->mutex);
        return state_->subscribers.size();
    }

private:
    struct Subscriber {
        std::uint64_t id;
        typename AsyncStream<T>::Continuation continuation;
    };
    struct State {
        explicit State(T initial) : value(std::move(initial)) {}
        std::mutex mutex;
        T value;                             // guarded by mutex
        bool finished = false;               // guarded by mutex
        std::uint64_t nextID = 0;            // guarded by mutex
        std::vector<Subscriber> subscribers; // guarded by mutex
    };

    std::shared_ptr<State> state_;
};

} // namespace Platform::Concurrency
