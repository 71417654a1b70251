/*
 * Builds the operators that move events to a scheduler or make them depend on time. The first
 * three wrap the upstream and re-issue its events, or the subscribe call, as scheduler jobs. The
 * timed ones make a state object per subscriber, which is both the upstream's subscriber and the
 * downstream's subscription. Upstream events, timer firings and cancels become jobs on that
 * state's serial queue, where plain fields need no lock of their own. The end is marked by
 * `done_`, which event and timer jobs check before acting.
 */
#pragma once

#include <Platform/Publishers/AnyScheduler.hpp>
#include <Platform/Publishers/Detail/Relay.hpp>
#include <Platform/Publishers/Detail/SerialQueue.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace Platform::Publishers::detail {

template <typename Upstream> auto receiveOn(Upstream upstream, AnyScheduler scheduler) {
    using Output = typename Upstream::OutputType;
    using Failure = typename Upstream::FailureType;
    return lift<Output, Failure>(
        std::move(upstream),
        [scheduler](auto& relay, const Output& value) {
            // The job holds the relay strongly and has its own copy of the value, so both outlast
            // this call. Whether the relay is done is asked when the job runs, not when it is
            // queued.
            scheduler.schedule([relay = relay.shared_from_this(), value] {
                if (!relay->isDone()) {
                    relay->send(value);
                }
            });
        },
        [scheduler](auto& relay, const Completion<Failure>& completion) {
            scheduler.schedule([relay = relay.shared_from_this(), completion] {
                if (!relay->isDone()) {
                    relay->complete(completion);
                }
            });
        });
}

template <typename Upstream> auto subscribeOn(Upstream upstream, AnyScheduler scheduler) {
    using Output = typename Upstream::OutputType;
    using Failure = typename Upstream::FailureType;
    // The downstream gets its subscription on the scheduler too; a sink cancelled meanwhile cancels it at once.
    return AnyPublisher<Output, Failure>::fromSubscribe(
        [upstream = std::move(upstream), scheduler](const SubscriberPtr<Output, Failure>& downstream) {
            // The job owns copies of the publisher and the subscriber pointer, as the subscribe
            // call may have returned before it runs.
            scheduler.schedule([upstream, downstream] { upstream.subscribe(downstream); });
        });
}

template <typename Upstream> auto delay(Upstream upstream, Concurrency::Duration interval, AnyScheduler scheduler) {
    using Output = typename Upstream::OutputType;
    using Failure = typename Upstream::FailureType;
    // A pending delivery holds the relay weakly, so a cancelled subscription is let go at once and its pending
    // deliveries come to nothing.
    return lift<Output, Failure>(
        std::move(upstream),
        [scheduler, interval](auto& relay, const Output& value) {
            // The due time counts from the arrival of the event, so spacing is kept: with a 2 s
            // interval, values arriving at 1 s and 4 s are due at 3 s and 6 s.
            auto timer = scheduler.schedule(scheduler.now() + interval, [relay = relay.weak_from_this(), value] {
                if (auto r = relay.lock(); r && !r->isDone()) {
                    r->send(value);
                }
            });
            CancellableAccess::dismiss(timer);
        },
        [scheduler, interval](auto& relay, const Completion<Failure>& completion) {
            auto timer = scheduler.schedule(scheduler.now() + interval, [relay = relay.weak_from_this(), completion] {
                if (auto r = relay.lock(); r && !r->isDone()) {
                    r->complete(completion);
                }
            });
            CancellableAccess::dismiss(timer);
        });
}

/// What the timed operators share: a subscriber of the upstream and the downstream's subscription, with one job
/// order for upstream events and timer firings. Its state is touched inside jobs only.
template <typename Output, typename Failure, typename Derived>
class TimedState : public Subscriber<Output, Failure>,
                   public Cancellable,
                   public std::enable_shared_from_this<Derived> {
public:
    TimedState(SubscriberPtr<Output, Failure> downstream, AnyScheduler scheduler, Concurrency::Duration interval)
        : downstream_(std::move(downstream)), scheduler_(std::move(scheduler)), interval_(interval) {}

    // Not passed on: `timed` has already given the downstream this state as its subscription. If
    // that was cancelled meanwhile, the slot cancels the upstream's subscription here.
    void receiveSubscription(std::shared_ptr<Cancellable> subscription) override {
        upstream_.set(std::move(subscription));
    }
    void receiveValue(const Output& value) override {
        serial_.run([self = self(), value] {
            if (!self->done_) {
                self->onValue(value);
            }
        });
    }
    void receiveCompletion(const Completion<Failure>& completion) override {
        serial_.run([self = self(), completion] {
            if (!self->done_) {
                self->onCompletion(completion);
            }
        });
    }
    void cancel() override {
        // Set before the job below is queued, so `send` stops delivering even while other jobs are
        // ahead; `done_` and the timer belong to jobs and have to wait their turn.
        cancelled_.store(true);
        upstream_.cancel();
        serial_.run([self = self()] {
            self->done_ = true;
            self->timer_.cancel();
        });
    }

protected:
    std::shared_ptr<Derived> self() { return this->shared_from_this(); }

    /// Runs `action` as a job at `when`, unless the timer is set again or stopped first.
    void setTimer(Concurrency::Clock::Instant when, std::function<void(Derived&)> action) {
        // Cancelling a timer can't take back a job it has already queued, so the number decides.
        // Example: timer 1 fires and its job waits behind a value that sets timer 2; the job then
        // compares 1 with 2 and does nothing.
        const std::uint64_t generation = ++generation_;
        timer_ = scheduler_.schedule(when, [weak = this->weak_from_this(), generation, action] {
            if (auto self = weak.lock()) {
                self->serial_.run([self, generation, action] {
                    if (!self->done_ && self->generation_ == generation) {
                        action(*self);
                    }
                });
            }
        });
    }
    void stopTimer() {
        ++generation_;
        timer_.cancel();
    }
    void send(const Output& value) {
        if (!cancelled_.load()) {
            downstream_->receiveValue(value);
        }
    }
    void complete(const Completion<Failure>& completion, bool cancelUpstream) {
        // Marked before the downstream is called, so event and timer jobs that run later find the
        // state ended.
        done_ = true;
        stopTimer();
        // True when the state itself ends the stream, as on a timeout. After an upstream
        // completion there is nothing left to cancel, and the slot just lets go.
        if (cancelUpstream) {
            upstream_.cancel();
        } else {
            upstream_.release();
        }
        downstream_->receiveCompletion(completion);
    }
    /// Delivers the last held value (if any) and then `completion`, through the scheduler.
    void completeAfterHeld(const Completion<Failure>& completion, std::optional<Output>& held) {
        stopTimer();
        upstream_.release();
        // `held` is emptied into the job, which keeps the state alive until it has run. `done_`
        // stays false until then, so a cancel handled in between still stops both the value and
        // the completion.
        scheduler_.schedule([self = self(), completion, value = std::exchange(held, std::nullopt)] {
            self->serial_.run([self, completion, value] {
                if (self->done_) {
                    return;
                }
                if (value) {
                    self->send(*value);
                }
                self->complete(completion, false);
            });
        });
    }

    SubscriberPtr<Output, Failure> downstream_;
    SubscriptionSlot upstream_;
    SerialQueue serial_;
    const AnyScheduler scheduler_;
    const Concurrency::Duration interval_;
    std::atomic<bool> cancelled_ = false;
    bool done_ = false;            // inside jobs only
    AnyCancellable timer_;         // inside jobs only
    std::uint64_t generation_ = 0; // inside jobs only
};

template <typename Output, typename Failure>
class TimeoutState final : public TimedState<Output, Failure, TimeoutState<Output, Failure>> {
public:
    TimeoutState(SubscriberPtr<Output, Failure> downstream, AnyScheduler scheduler, Concurrency::Duration interval,
                 std::function<Failure()> customError)
        : TimedState<Output, Failure, TimeoutState>(std::move(downstream), std::move(scheduler), interval),
          customError_(std::move(customError)) {}

    void start() {
        this->serial_.run([self = this->self()] { self->arm(); });
    }
    void onValue(const Output& value) {
        // Example: with 5 s, subscribing at 0 sets the deadline to 5; a value at 3 moves it to 8,
        // and silence until 8 completes the stream and cancels the upstream. Arming before sending
        // counts the downstream's own time against the interval.
        arm();
        this->send(value);
    }
    void onCompletion(const Completion<Failure>& completion) { this->complete(completion, false); }

private:
    void arm() {
        this->setTimer(this->scheduler_.now() + this->interval_, [](TimeoutState& self) {
            // With an empty `customError_` the timeout is a normal finish.
            self.complete(self.customError_ ? Completion<Failure>::failure(self.customError_())
                                            : Completion<Failure>::finished(),
                          true);
        });
    }

    std::function<Failure()> customError_;
};

template <typename Output, typename Failure>
class DebounceState final : public TimedState<Output, Failure, DebounceState<Output, Failure>> {
public:
    using TimedState<Output, Failure, DebounceState>::TimedState;

    void onValue(const Output& value) {
        held_ = value;
        // Each value replaces the held one and restarts the wait. Example: with 300 ms, a at 0 and
        // b at 200 move the timer from 300 to 500, when b alone is sent.
        this->setTimer(this->scheduler_.now() + this->interval_, [](DebounceState& self) {
            if (auto value = std::exchange(self.held_, std::nullopt)) {
                self.send(*value);
            }
        });
    }
    // A value still held is sent ahead of the completion without waiting out the interval.
    void onCompletion(const Completion<Failure>& completion) { this->completeAfterHeld(completion, held_); }

private:
    std::optional<Output> held_; // inside jobs only
};

template <typename Output, typename Failure>
class ThrottleState final : public TimedState<Output, Failure, ThrottleState<Output, Failure>> {
public:
    ThrottleState(SubscriberPtr<Output, Failure> downstream, AnyScheduler scheduler, Concurrency::Duration interval,
                  bool latest)
        : TimedState<Output, Failure, ThrottleState>(std::move(downstream), std::move(scheduler), interval),
          latest_(latest) {}

    void onValue(const Output& value) {
        if (timerSet_) {
            // While a timer is set, `latest_` chooses what it will send: the newest value, or the
            // first one held, with later ones dropped.
            if (latest_) {
                held_ = value;
            }
            return;
        }
        held_ = value;
        timerSet_ = true;
        const auto now = this->scheduler_.now();
        // Example: with 1000 ms and a delivery at 0, a value at 300 is due at 1000, while one at
        // 2500 is past the interval and due now. The very first value is due now as well, though
        // still sent through the scheduler.
        const auto when =
            !lastDelivery_ || now - *lastDelivery_ >= this->interval_ ? now : *lastDelivery_ + this->interval_;
        this->setTimer(when, [](ThrottleState& self) {
            self.timerSet_ = false;
            if (auto value = std::exchange(self.held_, std::nullopt)) {
                // The actual time rather than the planned one, so a late firing pushes the next
                // delivery back too.
                self.lastDelivery_ = self.scheduler_.now();
                self.send(*value);
            }
        });
    }
    void onCompletion(const Completion<Failure>& completion) {
        timerSet_ = false;
        this->completeAfterHeld(completion, held_);
    }

private:
    const bool latest_;
    std::optional<Output> held_;                              // inside jobs only
    std::optional<Concurrency::Clock::Instant> lastDelivery_; // inside jobs only
    bool timerSet_ = false;                                   // inside jobs only
};

template <template <typename, typename> class State, typename Upstream, typename... Extra>
auto timed(Upstream upstream, Concurrency::Duration interval, AnyScheduler scheduler, Extra... extra) {
    using Output = typename Upstream::OutputType;
    using Failure = typename Upstream::FailureType;
    using S = State<Output, Failure>;
    return AnyPublisher<Output, Failure>::fromSubscribe([upstream = std::move(upstream), interval, scheduler,
                                                         extra = std::make_tuple(extra...)](
                                                            const SubscriberPtr<Output, Failure>& downstream) {
        auto state = std::apply(
            [&](const auto&... more) { return std::make_shared<S>(downstream, scheduler, interval, more...); }, extra);
        // The subscription goes out first, so the downstream has it before any value or timeout.
        // If it cancels right here, the closed slot cancels the subscription the upstream sends
        // later.
        downstream->receiveSubscription(state);
        // Applies to the timeout state, whose clock has to run before the upstream is subscribed
        // so that the wait for the first value is limited too.
        if constexpr (requires { state->start(); }) {
            state->start();
        }
        upstream.subscribe(state);
    });
}

template <typename Upstream>
auto timeout(Upstream upstream, Concurrency::Duration interval, AnyScheduler scheduler,
             std::function<typename Upstream::FailureType()> customError) {
    return timed<TimeoutState>(std::move(upstream), interval, std::move(scheduler), std::move(customError));
}
template <typename Upstream> auto debounce(Upstream upstream, Concurrency::Duration interval, AnyScheduler scheduler) {
    return timed<DebounceState>(std::move(upstream), interval, std::move(scheduler));
}
template <typename Upstream>
auto throttle(Upstream upstream, Concurrency::Duration interval, AnyScheduler scheduler, bool latest) {
    return timed<ThrottleState>(std::move(upstream), interval, std::move(scheduler), latest);
}

} // namespace Platform::Publishers::detail
