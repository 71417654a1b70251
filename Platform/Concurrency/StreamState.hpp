#pragma once

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/RingQueue.hpp>
#include <Platform/Concurrency/SpinWait.hpp>
#include <Platform/Concurrency/StreamBuffering.hpp>
#include <Platform/Concurrency/TaskContext.hpp>
#include <Platform/Concurrency/Wait.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <utility>

namespace Platform::Concurrency::detail {

/// The channel behind `AsyncStream` and `AsyncThrowingStream`: a buffer filled by any number of producers and
/// drained by one consumer. Producers never block.
///
/// The consumer waits on a plain condition variable that producers notify only while it waits; cancelling the
/// waiting task wakes it through a stop callback. From an unbounded buffer the consumer takes everything buffered at
/// once and hands it out without the lock (bounded buffers keep their elements where the policy counts them).
template <typename T> class StreamState {
public:
    using Handler = std::function<void(StreamTermination)>;
    using Producer = std::move_only_function<std::optional<T>()>;

    explicit StreamState(BufferingPolicy policy) : policy_(policy) {}

    /// Makes the consumer produce each element itself, on its own thread, through `producer`: nothing from it ends
    /// the stream, an error from it ends the stream with that error. Set before the stream is shared.
    void setProducer(Producer producer) { producer_ = std::move(producer); }

    YieldResult<T> yield(T element) {
        using Kind = typename YieldResult<T>::Kind;
        YieldResult<T> outcome{Kind::enqueued, 0, std::nullopt};
        bool wake = false;
        {
            const auto lock = lockBriefly(mutex_);
            if (closed_) {
                return {Kind::terminated, 0, std::nullopt};
            }
            // A consumer already waiting takes the element even from a zero-sized buffer.
            std::size_t capacity = policy_.limit;
            if (buffer_.empty() && waiting_ && capacity == 0) {
                capacity = 1;
            }
            if (buffer_.size() < capacity) {
                buffer_.push_back(std::move(element));
                outcome.remaining =
                    policy_.kind == BufferingPolicy::Kind::unbounded ? SIZE_MAX : capacity - buffer_.size();
            } else if (policy_.kind == BufferingPolicy::Kind::bufferingNewest && capacity > 0) {
                outcome = {Kind::dropped, 0, std::move(buffer_.front())};
                buffer_.pop_front();
                buffer_.push_back(std::move(element));
            } else {
                return {Kind::dropped, 0, std::move(element)};
            }
            wake = waiting_ > 0;
            pushes_.store(pushes_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
            news_.store(true, std::memory_order_release);
        }
        if (wake) {
            available_.notify_one();
        }
        return outcome;
    }

    /// Ends the stream once: later calls and later yields do nothing. Buffered elements are still delivered,
    /// then `failure` (when given) is thrown to the consumer.
    void finish(std::exception_ptr failure = nullptr) {
        Handler handler;
        {
            const auto lock = std::unique_lock(mutex_);
            if (closed_) {
                return;
            }
            closed_ = true;
            news_.store(true, std::memory_order_release);
            failure_ = std::move(failure);
            handler = std::exchange(onTermination_, nullptr);
        }
        available_.notify_all();
        if (handler) {
            handler(StreamTermination::finished);
        }
    }

    /// The consumer is gone: drops the buffer and ends the stream for producers.
    void cancel() {
        Handler handler;
        RingQueue<T> dropped;
        // Only the consumer calls cancel, so its taken elements are its own to drop.
        RingQueue<T> droppedTaken = std::exchange(taken_, {});
        Producer droppedProducer = std::exchange(producer_, nullptr);
        {
            const auto lock = std::unique_lock(mutex_);
            dropped.swap(buffer_);
            consumerGone_ = true;
            if (closed_) {
                return;
            }
            closed_ = true;
            news_.store(true, std::memory_order_release);
            handler = std::exchange(onTermination_, nullptr);
        }
        available_.notify_all();
        if (handler) {
            handler(StreamTermination::cancelled);
        }
    }

    /// Installs the termination hook; runs it at once when the stream has already ended.
    void setOnTermination(Handler handler) {
        {
            const auto lock = std::unique_lock(mutex_);
            if (!closed_) {
                onTermination_ = std::move(handler);
                return;
            }
        }
        if (handler) {
            handler(consumerGone_ ? StreamTermination::cancelled : StreamTermination::finished);
        }
    }

    /// The next element; nothing at the end or when the calling task is cancelled (which ends the stream).
    /// Throws the producer's error once the buffer is drained.
    std::optional<T> next() {
        if (isCancelled()) {
            cancel();
            return std::nullopt;
        }
        if (!taken_.empty()) {
            return takeFront(taken_);
        }
        if (producer_) {
            return produce();
        }
        // Declared before the lock so that it goes after the lock is released: removing it waits for a callback
        // already running, which takes the lock itself.
        std::optional<std::stop_callback<Wake>> wake;
        auto lock = std::unique_lock(mutex_);
        if (buffer_.empty() && !closed_ && !wait(lock, wake)) {
            lock.unlock();
            cancel();
            return std::nullopt;
        }
        if (consumerGone_ && buffer_.empty()) {
            lock.unlock();
            cancel();
            return std::nullopt;
        }
        if (!buffer_.empty()) {
            if (policy_.kind == BufferingPolicy::Kind::unbounded && buffer_.size() > 1) {
                // The emptied queue goes back to the producers with its room, so that neither side allocates
                // while the two keep pace; only the room of a past burst is given back.
                taken_.trimIfEmpty(keptCapacity);
                taken_.swap(buffer_);
                gathering_ = true;
                lock.unlock();
                return takeFront(taken_);
            }
            gathering_ = false;
            return takeFront(buffer_);
        }
        if (auto failure = std::exchange(failure_, nullptr)) {
            lock.unlock();
            std::rethrow_exception(failure);
        }
        return std::nullopt;
    }

private:
    /// Wakes the waiting consumer when its task is cancelled.
    struct Wake {
        StreamState* state;
        void operator()() const noexcept {
            { std::lock_guard lock(state->mutex_); }
            state->available_.notify_all();
        }
    };

    /// Waits, with `lock` held on entry and on return, until an element or the end arrives; false when the waiting
    /// task was cancelled first. The stop callback is installed in `wake` while the lock is released.
    bool wait(std::unique_lock<std::mutex>& lock, std::optional<std::stop_callback<Wake>>& wake) {
        // Counted as waiting while it polls too, so that a zero-sized buffer still hands it the next element.
        ++waiting_;
        news_.store(false, std::memory_order_relaxed);
        lock.unlock();
        const std::stop_token token = TaskContext::current().cancellationToken();
        if (token.stop_possible()) {
            wake.emplace(token, Wake{this});
        }
        // Producers often follow within microseconds (one message answering another): polling first spares both
        // sides a sleep and a wake-up.
        const auto entered = std::chrono::steady_clock::now();
        if (spinUntil([&] { return news_.load(std::memory_order_acquire) || token.stop_requested(); }) &&
            policy_.kind == BufferingPolicy::Kind::unbounded) {
            gather(entered, token);
        }
        lock = lockBriefly(mutex_);
        available_.wait(lock, [&] { return !buffer_.empty() || closed_ || token.stop_requested(); });
        --waiting_;
        return !buffer_.empty() || closed_;
    }

    /// While a producer streams elements faster than the consumer takes them one by one, each hand-over costs
    /// both threads the lock's and the buffer's memory moving between their processors, several times the cost of
    /// the element itself. So when an element arrives within `quickArrival` of the consumer starting to wait, or
    /// its last take held several, the consumer lets more arrive before taking them all at once: it looks again
    /// every `gatherWindow` (without touching the shared state meanwhile) until a window brings nothing,
    /// `gatherCount` have arrived or `gatherLimit` has passed. A reply answering a request arrives alone after a
    /// longer wait and is taken at once.
    void gather(std::chrono::steady_clock::time_point entered, const std::stop_token& token) {
        auto now = std::chrono::steady_clock::now();
        if ((!gathering_ && now - entered > quickArrival) || !detail::pollingPays()) {
            return;
        }
        const auto deadline = now + gatherLimit;
        std::uint32_t seen = pushes_.load(std::memory_order_relaxed);
        const std::uint32_t first = seen - 1;
        for (;;) {
            const auto windowEnd = now + gatherWindow;
            do {
                for (int round = 0; round < 8; ++round) {
                    detail::relaxCPU();
                }
                now = std::chrono::steady_clock::now();
            } while (now < windowEnd);
            const std::uint32_t pushed = pushes_.load(std::memory_order_relaxed);
            if (pushed == seen || pushed - first >= gatherCount || now >= deadline || token.stop_requested()) {
                return;
            }
            seen = pushed;
        }
    }

    std::optional<T> produce() {
        // Made in place and handed back as it is: an element that is moved at every layer of a stacked stream
        // costs more than many elements themselves.
        std::optional<T> element = [&]() -> std::optional<T> {
            try {
                return producer_();
            } catch (...) {
                // Released before the error reaches the consumer, with what the producer held.
                producer_ = nullptr;
                finish();
                throw;
            }
        }();
        if (!element) {
            producer_ = nullptr;
            finish();
        }
        return element;
    }

    static T takeFront(RingQueue<T>& queue) {
        T element = std::move(queue.front());
        queue.pop_front();
        return element;
    }

    static constexpr auto quickArrival = std::chrono::microseconds(2);
    static constexpr auto gatherWindow = std::chrono::microseconds(4);
    static constexpr std::uint32_t gatherCount = 64;
    static constexpr auto gatherLimit = std::chrono::microseconds(20);
    static constexpr std::size_t keptCapacity = sizeof(T) >= 8192 ? 8 : 65536 / sizeof(T);

    const BufferingPolicy policy_;
    std::mutex mutex_;
    std::condition_variable available_;
    RingQueue<T> buffer_;     // guarded by mutex_
    std::size_t waiting_ = 0; // guarded by mutex_: consumers inside next()
    bool closed_ = false;     // guarded by mutex_: finished or cancelled; yields are refused
    /// Set under mutex_ by whatever may end the consumer's wait, cleared by the consumer before it waits; read
    /// without the lock only to poll.
    std::atomic<bool> news_ = false;
    /// Counts the elements pushed, modulo 2^32; written under mutex_, read without it only to gather.
    std::atomic<std::uint32_t> pushes_ = 0;
    bool consumerGone_ = false;  // guarded by mutex_
    std::exception_ptr failure_; // guarded by mutex_: thrown once after the buffer
    Handler onTermination_;      // guarded by mutex_; run once, outside the lock
    RingQueue<T> taken_;         // the consumer's alone: elements taken from an unbounded buffer, in order
    bool gathering_ = false;     // the consumer's alone: its last take held several elements
    Producer producer_;          // the consumer's alone
};

/// The consumer's side of a stream: ends the stream when the last owner (the stream or an iterator) goes.
template <typename T> class StreamConsumer {
public:
    explicit StreamConsumer(std::shared_ptr<StreamState<T>> state) : state(std::move(state)) {}
    ~StreamConsumer() { state->cancel(); }
    StreamConsumer(const StreamConsumer&) = delete;
    StreamConsumer& operator=(const StreamConsumer&) = delete;

    std::shared_ptr<StreamState<T>> state;
};

/// Iteration over a stream, by `next()` or by range-for. Ending the iteration (dropping the iterator) ends the
/// stream: a stream has one consumer.
template <typename T> class StreamIterator {
public:
    explicit StreamIterator(std::shared_ptr<StreamConsumer<T>> consumer) : consumer_(std::move(consumer)) {}
    ~StreamIterator() {
        if (consumer_) {
            consumer_->state->cancel();
        }
    }
    StreamIterator(StreamIterator&&) noexcept = default;
    /// Ends the iteration this iterator held, then takes over `other`'s.
    StreamIterator& operator=(StreamIterator&& other) noexcept {
        if (this != &other) {
            if (consumer_) {
                consumer_->state->cancel();
            }
            consumer_ = std::move(other.consumer_);
        }
        return *this;
    }
    StreamIterator(const StreamIterator&) = delete;
    StreamIterator& operator=(const StreamIterator&) = delete;

    /// Waits for the next element; nothing when the stream has ended or the waiting task is cancelled.
    std::optional<T> next() { return consumer_->state->next(); }

    /// The input iterator that range-for uses; it reads one element ahead.
    class Cursor {
    public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;

        explicit Cursor(StreamIterator* iterator) : iterator_(iterator) { ++*this; }
        explicit Cursor(StreamIterator owned)
            : owned_(std::make_unique<StreamIterator>(std::move(owned))), iterator_(owned_.get()) {
            ++*this;
        }
        T& operator*() const { return *current_; }
        Cursor& operator++() {
            current_ = iterator_->next();
            return *this;
        }
        void operator++(int) { ++*this; }
        friend bool operator==(const Cursor& cursor, std::default_sentinel_t) { return !cursor.current_; }

    private:
        std::unique_ptr<StreamIterator> owned_;
        StreamIterator* iterator_;
        mutable std::optional<T> current_;
    };

    Cursor begin() { return Cursor(this); }
    std::default_sentinel_t end() { return {}; }

private:
    std::shared_ptr<StreamConsumer<T>> consumer_;
};

} // namespace Platform::Concurrency::detail
