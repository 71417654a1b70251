#pragma once

#include <Platform/Publishers/Detail/SerialSubscriber.hpp>

#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace Platform::Publishers::detail {

/// One subscription of a `create` publisher.
template <typename Output, typename Failure>
class CreateState final : public Cancellable, public std::enable_shared_from_this<CreateState<Output, Failure>> {
public:
    explicit CreateState(SubscriberPtr<Output, Failure> downstream) : downstream_(std::move(downstream)) {}

    void send(const Output& value) {
        if (!ended()) {
            downstream_.receiveValue(value);
        }
    }
    void send(const Completion<Failure>& completion) {
        AnyCancellable cancellable;
        {
            std::lock_guard lock(mutex_);
            if (phase_ != Phase::running) {
                return;
            }
            phase_ = Phase::completed;
            cancellable = std::move(cancellable_);
        }
        CancellableAccess::dismiss(cancellable);
        downstream_.receiveCompletion(completion);
    }
    void cancel() override {
        AnyCancellable cancellable;
        {
            std::lock_guard lock(mutex_);
            if (phase_ != Phase::running) {
                return;
            }
            phase_ = Phase::cancelled;
            cancellable = std::move(cancellable_);
        }
        cancellable.cancel();
    }
    /// Takes the body's cancellable: kept while running, run at once after a cancel, dropped after a completion.
    void adopt(AnyCancellable cancellable) {
        {
            std::lock_guard lock(mutex_);
            if (phase_ == Phase::running) {
                cancellable_ = std::move(cancellable);
                return;
            }
            if (phase_ == Phase::completed) {
                CancellableAccess::dismiss(cancellable);
            }
        }
    }
    void start() { downstream_.receiveSubscription(this->shared_from_this()); }

private:
    enum class Phase { running, completed, cancelled };
    bool ended() {
        std::lock_guard lock(mutex_);
        return phase_ != Phase::running;
    }

    SerialSubscriber<Output, Failure> downstream_;
    std::mutex mutex_;
    Phase phase_ = Phase::running; // guarded by mutex_
    AnyCancellable cancellable_;   // guarded by mutex_
};

/// The subscriber a `create` body is handed; copies send to the same subscription, from any thread.
template <typename Output, typename Failure> class CreateSubscriber {
public:
    explicit CreateSubscriber(std::shared_ptr<CreateState<Output, Failure>> state) : state_(std::move(state)) {}
    void send(const Output& value) const { state_->send(value); }
    void send(const Completion<Failure>& completion) const { state_->send(completion); }

private:
    std::shared_ptr<CreateState<Output, Failure>> state_;
};

template <typename Body, typename Output, typename Failure>
void runCreate(const Body& body, const SubscriberPtr<Output, Failure>& subscriber) {
    auto state = std::make_shared<CreateState<Output, Failure>>(subscriber);
    state->start();
    state->adopt(body(CreateSubscriber<Output, Failure>(state)));
}

} // namespace Platform::Publishers::detail
