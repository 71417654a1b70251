#pragma once

#include <Platform/Publishers/Detail/DeliveryQueue.hpp>
#include <Platform/Publishers/Subscriber.hpp>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

namespace Platform::Publishers::detail {

/// The subscriber behind `sink`: calls its closures one at a time, stops at a completion or a cancel, and lets go
/// of its closures and its upstream subscription as soon as it stops. A cancel from another thread while a closure
/// runs lets that call end and releases the closures after it; no call starts once `cancel()` has returned.
template <typename Output, typename Failure> class Sink final : public Subscriber<Output, Failure>, public Cancellable {
public:
    using ReceiveValue = std::function<void(const Output&)>;
    using ReceiveCompletion = std::function<void(const Completion<Failure>&)>;

    Sink(ReceiveCompletion receiveCompletion, ReceiveValue receiveValue)
        : closures_(Closures{std::move(receiveCompletion), std::move(receiveValue)}) {}

    void receiveSubscription(std::shared_ptr<Cancellable> subscription) override {
        {
            std::lock_guard lock(queue_.mutex);
            if (active_.load() && !upstream_) {
                upstream_ = std::move(subscription);
                return;
            }
        }
        subscription->cancel();
    }

    void receiveValue(const Output& value) override {
        std::unique_lock lock(queue_.mutex);
        if (!accepting_) {
            return;
        }
        queue_.offer(lock, Event(std::in_place_index<0>, value), [this](const Event& event) { deliver(event); });
        releaseWhenStopped(lock);
    }

    void receiveCompletion(const Completion<Failure>& completion) override {
        std::unique_lock lock(queue_.mutex);
        if (!accepting_) {
            return;
        }
        accepting_ = false;
        queue_.offer(lock, Event(std::in_place_index<1>, completion), [this](const Event& event) { deliver(event); });
        releaseWhenStopped(lock);
    }

    void cancel() override {
        std::unique_lock lock(queue_.mutex);
        active_.store(false);
        accepting_ = false;
        queue_.clear();
        auto upstream = std::move(upstream_);
        std::optional<Closures> closures;
        if (!queue_.isDelivering()) {
            closures.swap(closures_);
        }
        lock.unlock();
        if (upstream) {
            upstream->cancel();
        }
    }

private:
    using Event = std::variant<Output, Completion<Failure>>;
    struct Closures {
        ReceiveCompletion completion;
        ReceiveValue value;
    };

    // Called by the delivering thread without the lock; closures_ stays put while a delivery runs.
    void deliver(const Event& event) {
        if (!active_.load()) {
            return;
        }
        if (event.index() == 1) {
            active_.store(false);
        }
        if (event.index() == 0) {
            if (closures_->value) {
                closures_->value(std::get<0>(event));
            }
        } else if (closures_->completion) {
            closures_->completion(std::get<1>(event));
        }
    }

    // With the lock held, after a delivery: once stopped, the closures and the upstream go at once.
    void releaseWhenStopped(std::unique_lock<std::mutex>& lock) {
        if (active_.load() || queue_.isDelivering()) {
            return;
        }
        std::optional<Closures> closures;
        closures.swap(closures_);
        auto upstream = std::move(upstream_);
        lock.unlock();
    }

    DeliveryQueue<Event> queue_;
    std::atomic<bool> active_ = true;       // written under queue_.mutex: false after a completion or a cancel
    bool accepting_ = true;                 // guarded by queue_.mutex: false once a completion is queued
    std::shared_ptr<Cancellable> upstream_; // guarded by queue_.mutex
    std::optional<Closures> closures_;      // guarded by queue_.mutex; read without it by the delivering thread
};

} // namespace Platform::Publishers::detail
