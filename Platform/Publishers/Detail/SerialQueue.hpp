#pragma once

#include <Platform/Publishers/Detail/DeliveryQueue.hpp>
#include <Platform/Publishers/Detail/SubscriptionSlot.hpp>
#include <Platform/Publishers/Subscriber.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Platform::Publishers::detail {

/// Runs jobs one at a time in the order given, on the thread that gives one while none runs: the lock-free-to-call
/// heart of the operators that hear from several sources. State touched only inside jobs needs no lock of its own,
/// and a job may call the downstream, since no lock is held while it runs.
class SerialQueue {
public:
    using Job = std::move_only_function<void()>;

    void run(Job job) {
        std::unique_lock lock(queue_.mutex);
        queue_.offer(lock, std::move(job), [](Job& next) { next(); });
    }

private:
    DeliveryQueue<Job> queue_;
};

/// The subscriber an operator gives to one of its upstreams: forwards each call, with `tag`, to the operator.
template <typename Output, typename Failure, typename Owner, typename Tag>
class InnerSubscriber final : public Subscriber<Output, Failure> {
public:
    InnerSubscriber(std::shared_ptr<Owner> owner, Tag tag) : owner_(std::move(owner)), tag_(tag) {}
    void receiveSubscription(std::shared_ptr<Cancellable> subscription) override {
        owner_->innerSubscription(tag_, std::move(subscription));
    }
    void receiveValue(const Output& value) override { owner_->innerValue(tag_, value); }
    void receiveCompletion(const Completion<Failure>& completion) override {
        owner_->innerCompletion(tag_, completion);
    }

private:
    std::shared_ptr<Owner> owner_;
    Tag tag_;
};

/// A fixed set of upstream subscription slots.
class SlotSet {
public:
    explicit SlotSet(std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            slots_.push_back(std::make_unique<SubscriptionSlot>());
        }
    }
    SubscriptionSlot& operator[](std::size_t index) { return *slots_[index]; }
    void cancelAll() {
        for (auto& slot : slots_) {
            slot->cancel();
        }
    }
    void releaseAll() {
        for (auto& slot : slots_) {
            slot->release();
        }
    }

private:
    std::vector<std::unique_ptr<SubscriptionSlot>> slots_;
};

} // namespace Platform::Publishers::detail
