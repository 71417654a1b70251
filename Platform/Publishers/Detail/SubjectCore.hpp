#pragma once

#include <Platform/Publishers/Detail/DeliveryQueue.hpp>
#include <Platform/Publishers/Subscriber.hpp>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace Platform::Publishers::detail {

/// The state behind the subjects: the subscribers of the moment and one delivery order for everything sent to
/// them. A send from inside a subscriber, or from another thread during a delivery, is delivered after the current
/// one by the thread already delivering, so no subscriber sees two calls at once and each sender's order is kept.
/// With a current value (the current-value subject), each new subscriber first gets the value as of its place in
/// that order.
template <typename Output, typename Failure>
class SubjectCore final : public std::enable_shared_from_this<SubjectCore<Output, Failure>> {
public:
    explicit SubjectCore(std::optional<Output> current = std::nullopt)
        : latest_(current), current_(std::move(current)) {}

    void subscribe(const SubscriberPtr<Output, Failure>& subscriber) {
        auto entry = std::make_shared<Entry>(this->weak_from_this(), subscriber);
        subscriber->receiveSubscription(entry);
        std::unique_lock lock(queue_.mutex);
        if (completion_) {
            auto completion = *completion_;
            lock.unlock();
            if (entry->active.exchange(false)) {
                subscriber->receiveCompletion(completion);
            }
            return;
        }
        queue_.offer(lock, Event(std::in_place_index<2>, std::move(entry)), [this](Event& e) { deliver(e); });
    }

    void send(const Output& value) {
        std::unique_lock lock(queue_.mutex);
        if (completion_) {
            return;
        }
        if (latest_) {
            latest_ = value;
        }
        queue_.offer(lock, Event(std::in_place_index<0>, value), [this](Event& e) { deliver(e); });
    }

    void send(const Completion<Failure>& completion) {
        std::unique_lock lock(queue_.mutex);
        if (completion_) {
            return;
        }
        completion_ = completion;
        queue_.offer(lock, Event(std::in_place_index<1>, completion), [this](Event& e) { deliver(e); });
    }

    /// The last value sent (the current-value subject only).
    [[nodiscard]] Output latest() {
        std::lock_guard lock(queue_.mutex);
        return *latest_;
    }

    [[nodiscard]] std::size_t subscriberCount() {
        std::lock_guard lock(queue_.mutex);
        return entries_ ? entries_->size() : 0;
    }

private:
    struct Entry final : Cancellable {
        Entry(std::weak_ptr<SubjectCore> core, SubscriberPtr<Output, Failure> subscriber)
            : core(std::move(core)), subscriber(std::move(subscriber)) {}
        void cancel() override {
            if (active.exchange(false)) {
                if (auto owner = core.lock()) {
                    owner->remove(this);
                }
            }
        }
        std::weak_ptr<SubjectCore> core;
        const SubscriberPtr<Output, Failure> subscriber;
        std::atomic<bool> active = true;
    };
    using Entries = std::vector<std::shared_ptr<Entry>>;
    using Event = std::variant<Output, Completion<Failure>, std::shared_ptr<Entry>>;

    // Runs on the delivering thread, without the lock.
    void deliver(Event& event) {
        switch (event.index()) {
        case 0: {
            auto entries = snapshot();
            const Output& value = std::get<0>(event);
            if (current_) {
                setCurrent(value);
            }
            if (entries) {
                for (const auto& entry : *entries) {
                    if (entry->active.load(std::memory_order_relaxed)) {
                        entry->subscriber->receiveValue(value);
                    }
                }
            }
            break;
        }
        case 1: {
            std::shared_ptr<const Entries> entries;
            {
                std::lock_guard lock(queue_.mutex);
                entries = std::exchange(entries_, nullptr);
            }
            if (entries) {
                for (const auto& entry : *entries) {
                    if (entry->active.exchange(false)) {
                        entry->subscriber->receiveCompletion(std::get<1>(event));
                    }
                }
            }
            break;
        }
        default: {
            auto& entry = std::get<2>(event);
            if (!entry->active.load()) {
                break;
            }
            {
                std::lock_guard lock(queue_.mutex);
                auto next = std::make_shared<Entries>(entries_ ? *entries_ : Entries());
                next->push_back(entry);
                entries_ = std::move(next);
            }
            if (current_) {
                entry->subscriber->receiveValue(*current_);
            }
            break;
        }
        }
    }

    std::shared_ptr<const Entries> snapshot() {
        std::lock_guard lock(queue_.mutex);
        return entries_;
    }
    void setCurrent(const Output& value) { *current_ = value; }

    void remove(const Entry* entry) {
        std::shared_ptr<const Entries> old;
        std::lock_guard lock(queue_.mutex);
        if (!entries_) {
            return;
        }
        auto next = std::make_shared<Entries>();
        next->reserve(entries_->size());
        for (const auto& e : *entries_) {
            if (e.get() != entry) {
                next->push_back(e);
            }
        }
        old = std::exchange(entries_, std::move(next));
    }

    DeliveryQueue<Event> queue_;
    std::optional<Output> latest_;                  // guarded by queue_.mutex: the current value as last sent
    std::optional<Completion<Failure>> completion_; // guarded by queue_.mutex
    std::shared_ptr<const Entries> entries_;        // guarded by queue_.mutex; replaced, never changed in place
    /// The current value as of the delivery running: the delivering thread's alone.
    std::optional<Output> current_;
};

} // namespace Platform::Publishers::detail
