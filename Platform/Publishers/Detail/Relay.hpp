#pragma once

#include <Platform/Publishers/Detail/SubscriptionSlot.hpp>
#include <Platform/Publishers/Subscriber.hpp>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace Platform::Publishers {
template <typename Output, typename Failure> class AnyPublisher;
}

namespace Platform::Publishers::detail {

/// The subscriber an operator puts between its upstream and its downstream, and the subscription the downstream
/// holds. Its upstream's calls never overlap, so the per-subscription state of the handlers needs no lock.
///
/// `OnValue(relay, value)` and `OnCompletion(relay, completion)` decide what goes on, through `send`, `complete`
/// (the upstream has completed) and `completeEarly` (this operator ends the subscription and cancels upstream).
template <typename In, typename InFailure, typename Out, typename OutFailure, typename OnValue, typename OnCompletion,
          typename State>
class Relay final
    : public Subscriber<In, InFailure>,
      public Cancellable,
      public std::enable_shared_from_this<Relay<In, InFailure, Out, OutFailure, OnValue, OnCompletion, State>> {
public:
    Relay(SubscriberPtr<Out, OutFailure> downstream, OnValue onValue, OnCompletion onCompletion, State state)
        : downstream_(std::move(downstream)), onValue_(std::move(onValue)), onCompletion_(std::move(onCompletion)),
          state_(std::move(state)) {}

    void receiveSubscription(std::shared_ptr<Cancellable> subscription) override {
        upstream_.set(std::move(subscription));
        downstream_->receiveSubscription(this->shared_from_this());
        if constexpr (requires { state_.afterSubscription(*this); }) {
            state_.afterSubscription(*this);
        }
    }
    void receiveValue(const In& value) override {
        if (!done_.load(std::memory_order_relaxed)) {
            onValue_(*this, value);
        }
    }
    void receiveCompletion(const Completion<InFailure>& completion) override {
        if (!done_.load(std::memory_order_relaxed)) {
            onCompletion_(*this, completion);
        }
    }
    void cancel() override {
        const bool wasDone = done_.exchange(true, std::memory_order_relaxed);
        if constexpr (requires { state_.onCancel(); }) {
            if (!wasDone) {
                state_.onCancel();
            }
        }
        upstream_.cancel();
    }

    void send(const Out& value) { downstream_->receiveValue(value); }
    void complete(const Completion<OutFailure>& completion) {
        done_.store(true, std::memory_order_relaxed);
        upstream_.release();
        downstream_->receiveCompletion(completion);
    }
    void completeEarly(const Completion<OutFailure>& completion) {
        done_.store(true, std::memory_order_relaxed);
        upstream_.cancel();
        downstream_->receiveCompletion(completion);
    }
    [[nodiscard]] bool isDone() const { return done_.load(std::memory_order_relaxed); }
    /// State shared by the two handlers, one per subscription.
    [[nodiscard]] State& state() { return state_; }

private:
    SubscriberPtr<Out, OutFailure> downstream_;
    SubscriptionSlot upstream_;
    std::atomic<bool> done_ = false;
    OnValue onValue_;
    OnCompletion onCompletion_;
    State state_;
};

/// Forwards a completion unchanged; the usual `OnCompletion`.
struct ForwardCompletion {
    template <typename R, typename C> void operator()(R& relay, const C& completion) const {
        relay.complete(completion);
    }
};

struct NoState {};
struct Flag {
    bool seen = false;
};
template <typename T> struct Held { std::optional<T> last; };
/// Sends `value` before anything from the upstream.
template <typename T> struct Prefix {
    T value;
    template <typename R> void afterSubscription(R& relay) {
        if (!relay.isDone()) {
            relay.send(value);
        }
    }
};
/// Runs `receiveCancel` when the downstream cancels before a completion.
struct OnCancel {
    std::function<void()> receiveCancel;
    void onCancel() const {
        if (receiveCancel) {
            receiveCancel();
        }
    }
};

/// A publisher that puts a `Relay` with these handlers between each subscriber and `upstream`. The handlers and
/// the state are copied for each subscription.
template <typename Out, typename OutFailure, typename Upstream, typename OnValue,
          typename OnCompletion = ForwardCompletion, typename State = NoState>
auto lift(Upstream upstream, OnValue onValue, OnCompletion onCompletion = {}, State state = {}) {
    using In = typename Upstream::OutputType;
    using InFailure = typename Upstream::FailureType;
    using R = Relay<In, InFailure, Out, OutFailure, OnValue, OnCompletion, State>;
    return AnyPublisher<Out, OutFailure>::fromSubscribe(
        [upstream = std::move(upstream), onValue = std::move(onValue), onCompletion = std::move(onCompletion),
         state = std::move(state)](const SubscriberPtr<Out, OutFailure>& downstream) {
            upstream.subscribe(std::make_shared<R>(downstream, onValue, onCompletion, state));
        });
}

/// A failure as an error value for the publishers whose failure is any error.
template <typename Failure> std::exception_ptr toExceptionPtr(const Failure& failure) {
    if constexpr (std::is_same_v<Failure, std::exception_ptr>) {
        return failure;
    } else {
        return std::make_exception_ptr(failure);
    }
}

} // namespace Platform::Publishers::detail
