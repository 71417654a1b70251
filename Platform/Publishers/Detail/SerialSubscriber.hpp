#pragma once

#include <Platform/Publishers/Detail/DeliveryQueue.hpp>
#include <Platform/Publishers/Subscriber.hpp>

#include <memory>
#include <utility>
#include <variant>

namespace Platform::Publishers::detail {

/// Puts the calls of several sources (upstreams on different threads, timers, inner publishers) into one order
/// for a downstream subscriber: never two at once, nothing after the completion.
template <typename Output, typename Failure> class SerialSubscriber {
public:
    explicit SerialSubscriber(SubscriberPtr<Output, Failure> downstream) : downstream_(std::move(downstream)) {}

    void receiveSubscription(std::shared_ptr<Cancellable> subscription) const {
        downstream_->receiveSubscription(std::move(subscription));
    }
    void receiveValue(const Output& value) {
        std::unique_lock lock(queue_.mutex);
        if (completed_) {
            return;
        }
        queue_.offer(lock, Event(std::in_place_index<0>, value), [this](const Event& event) { deliver(event); });
    }
    /// Returns false when a completion had been sent already.
    bool receiveCompletion(const Completion<Failure>& completion) {
        std::unique_lock lock(queue_.mutex);
        if (completed_) {
            return false;
        }
        completed_ = true;
        queue_.offer(lock, Event(std::in_place_index<1>, completion), [this](const Event& event) { deliver(event); });
        return true;
    }
    [[nodiscard]] bool isCompleted() {
        std::lock_guard lock(queue_.mutex);
        return completed_;
    }

private:
    using Event = std::variant<Output, Completion<Failure>>;

    void deliver(const Event& event) const {
        if (event.index() == 0) {
            downstream_->receiveValue(std::get<0>(event));
        } else {
            downstream_->receiveCompletion(std::get<1>(event));
        }
    }

    const SubscriberPtr<Output, Failure> downstream_;
    DeliveryQueue<Event> queue_;
    bool completed_ = false; // guarded by queue_.mutex
};

} // namespace Platform::Publishers::detail
