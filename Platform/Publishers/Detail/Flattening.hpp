#pragma once

#include <Platform/Publishers/Detail/SerialQueue.hpp>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace Platform::Publishers {
template <typename Output, typename Failure> class AnyPublisher;
}

namespace Platform::Publishers::detail {

struct OuterTag {};

/// What the operators over inner publishers share: the outer subscription, the inner ones by identifier, one job
/// order for all their events.
template <typename Output, typename Failure> class FlatteningBase : public Cancellable {
public:
    explicit FlatteningBase(SubscriberPtr<Output, Failure> downstream) : downstream_(std::move(downstream)) {}

    void innerSubscription(OuterTag, std::shared_ptr<Cancellable> subscription) { outer_.set(std::move(subscription)); }
    void innerSubscription(std::uint64_t id, std::shared_ptr<Cancellable> subscription) {
        std::shared_ptr<SubscriptionSlot> slot;
        {
            std::lock_guard lock(mutex_);
            if (auto found = inners_.find(id); found != inners_.end()) {
                slot = found->second;
            }
        }
        if (slot) {
            slot->set(std::move(subscription));
        } else {
            subscription->cancel();
        }
    }
    void cancel() override {
        cancelled_.store(true);
        outer_.cancel();
        cancelInners(UINT64_MAX);
    }

protected:
    // Inside a job: makes the slot of a new inner subscription.
    std::uint64_t addInner() {
        std::lock_guard lock(mutex_);
        const std::uint64_t id = nextID_++;
        if (!cancelled_.load()) {
            inners_.emplace(id, std::make_shared<SubscriptionSlot>());
        }
        return id;
    }
    void removeInner(std::uint64_t id) {
        std::shared_ptr<SubscriptionSlot> slot;
        {
            std::lock_guard lock(mutex_);
            if (auto found = inners_.find(id); found != inners_.end()) {
                slot = std::move(found->second);
                inners_.erase(found);
            }
        }
        if (slot) {
            slot->release();
        }
    }
    /// Cancels every inner subscription but `keep`.
    void cancelInners(std::uint64_t keep) {
        std::map<std::uint64_t, std::shared_ptr<SubscriptionSlot>> cancelled;
        {
            std::lock_guard lock(mutex_);
            for (auto it = inners_.begin(); it != inners_.end();) {
                if (it->first == keep) {
                    ++it;
                } else {
                    cancelled.insert(inners_.extract(it++));
                }
            }
        }
        for (auto& [id, slot] : cancelled) {
            slot->cancel();
        }
    }
    void send(const Output& value) {
        if (!done_ && !cancelled_.load()) {
            downstream_->receiveValue(value);
        }
    }
    void complete(const Completion<Failure>& completion) {
        if (done_) {
            return;
        }
        done_ = true;
        outer_.cancel();
        cancelInners(UINT64_MAX);
        downstream_->receiveCompletion(completion);
    }

    SubscriberPtr<Output, Failure> downstream_;
    SerialQueue serial_;
    SubscriptionSlot outer_;
    std::atomic<bool> cancelled_ = false;
    bool done_ = false; // inside jobs only

private:
    std::mutex mutex_;
    std::uint64_t nextID_ = 0;                                          // guarded by mutex_
    std::map<std::uint64_t, std::shared_ptr<SubscriptionSlot>> inners_; // guarded by mutex_
};

template <typename In, typename Failure, typename Inner, typename Transform>
class FlatMapState final : public FlatteningBase<typename Inner::OutputType, Failure>,
                           public std::enable_shared_from_this<FlatMapState<In, Failure, Inner, Transform>> {
public:
    using Output = typename Inner::OutputType;
    FlatMapState(SubscriberPtr<Output, Failure> downstream, std::size_t maxPublishers, Transform transform)
        : FlatteningBase<Output, Failure>(std::move(downstream)), maxPublishers_(maxPublishers),
          transform_(std::move(transform)) {}

    void innerValue(OuterTag, const In& value) {
        this->serial_.run([this, self = this->shared_from_this(), value] {
            if (this->done_) {
                return;
            }
            if (active_ < maxPublishers_) {
                start(value);
            } else {
                waiting_.push_back(value);
            }
        });
    }
    void innerCompletion(OuterTag, const Completion<Failure>& completion) {
        this->serial_.run([this, self = this->shared_from_this(), completion] {
            if (completion.isFailure()) {
                this->complete(completion);
                return;
            }
            outerFinished_ = true;
            finishIfDone();
        });
    }
    void innerValue(std::uint64_t, const Output& value) {
        this->serial_.run([this, self = this->shared_from_this(), value] { this->send(value); });
    }
    void innerCompletion(std::uint64_t id, const Completion<Failure>& completion) {
        this->serial_.run([this, self = this->shared_from_this(), id, completion] {
            if (completion.isFailure()) {
                this->complete(completion);
                return;
            }
            this->removeInner(id);
            --active_;
            if (!waiting_.empty() && !this->done_) {
                In next = std::move(waiting_.front());
                waiting_.pop_front();
                start(next);
            } else {
                finishIfDone();
            }
        });
    }

private:
    void start(const In& value) {
        ++active_;
        const std::uint64_t id = this->addInner();
        auto inner = transform_(value).eraseToAnyPublisher();
        inner.subscribe(std::make_shared<InnerSubscriber<Output, Failure, FlatMapState, std::uint64_t>>(
            this->shared_from_this(), id));
    }
    void finishIfDone() {
        if (outerFinished_ && active_ == 0 && waiting_.empty()) {
            this->complete(Completion<Failure>::finished());
        }
    }

    const std::size_t maxPublishers_;
    Transform transform_;
    std::size_t active_ = 0;     // inside jobs only
    std::deque<In> waiting_;     // inside jobs only
    bool outerFinished_ = false; // inside jobs only
};

template <typename Upstream, typename Transform>
auto flatMap(Upstream upstream, std::size_t maxPublishers, Transform transform) {
    using In = typename Upstream::OutputType;
    using Failure = typename Upstream::FailureType;
    using Inner = decltype(std::declval<Transform&>()(std::declval<const In&>()).eraseToAnyPublisher());
    using Output = typename Inner::OutputType;
    static_assert(std::is_same_v<typename Inner::FailureType, Failure>, "inner publishers fail as the upstream does");
    using State = FlatMapState<In, Failure, Inner, Transform>;
    return AnyPublisher<Output, Failure>::fromSubscribe(
        [upstream = std::move(upstream), maxPublishers,
         transform = std::move(transform)](const SubscriberPtr<Output, Failure>& downstream) {
            auto state = std::make_shared<State>(downstream, maxPublishers == 0 ? 1 : maxPublishers, transform);
            downstream->receiveSubscription(state);
            upstream.subscribe(std::make_shared<InnerSubscriber<In, Failure, State, OuterTag>>(state, OuterTag()));
        });
}

template <typename Inner, typename Failure>
class SwitchState final : public FlatteningBase<typename Inner::OutputType, Failure>,
                          public std::enable_shared_from_this<SwitchState<Inner, Failure>> {
public:
    using Output = typename Inner::OutputType;
    using FlatteningBase<Output, Failure>::FlatteningBase;

    void innerValue(OuterTag, const Inner& publisher) {
        this->serial_.run([this, self = this->shared_from_this(), publisher] {
            if (this->done_) {
                return;
            }
            const std::uint64_t id = this->addInner();
            this->cancelInners(id);
            current_ = id;
            publisher.eraseToAnyPublisher().subscribe(
                std::make_shared<InnerSubscriber<Output, Failure, SwitchState, std::uint64_t>>(this->shared_from_this(),
                                                                                               id));
        });
    }
    void innerCompletion(OuterTag, const Completion<Failure>& completion) {
        this->serial_.run([this, self = this->shared_from_this(), completion] {
            if (completion.isFailure()) {
                this->complete(completion);
                return;
            }
            outerFinished_ = true;
            if (!current_) {
                this->complete(completion);
            }
        });
    }
    void innerValue(std::uint64_t id, const Output& value) {
        this->serial_.run([this, self = this->shared_from_this(), id, value] {
            if (current_ == id) {
                this->send(value);
            }
        });
    }
    void innerCompletion(std::uint64_t id, const Completion<Failure>& completion) {
        this->serial_.run([this, self = this->shared_from_this(), id, completion] {
            if (current_ != id) {
                return;
            }
            current_.reset();
            this->removeInner(id);
            if (completion.isFailure() || outerFinished_) {
                this->complete(completion);
            }
        });
    }

private:
    std::optional<std::uint64_t> current_; // inside jobs only
    bool outerFinished_ = false;           // inside jobs only
};

template <typename Upstream> auto switchToLatest(Upstream upstream) {
    using Inner = typename Upstream::OutputType;
    using Failure = typename Upstream::FailureType;
    using Output = typename Inner::OutputType;
    static_assert(std::is_same_v<typename Inner::FailureType, Failure>, "inner publishers fail as the upstream does");
    using State = SwitchState<Inner, Failure>;
    return AnyPublisher<Output, Failure>::fromSubscribe(
        [upstream = std::move(upstream)](const SubscriberPtr<Output, Failure>& downstream) {
            auto state = std::make_shared<State>(downstream);
            downstream->receiveSubscription(state);
            upstream.subscribe(std::make_shared<InnerSubscriber<Inner, Failure, State, OuterTag>>(state, OuterTag()));
        });
}

template <typename Output, typename Failure, typename Replacement, typename Handler>
class CatchState final : public FlatteningBase<Output, typename Replacement::FailureType>,
                         public std::enable_shared_from_this<CatchState<Output, Failure, Replacement, Handler>> {
public:
    using NewFailure = typename Replacement::FailureType;
    CatchState(SubscriberPtr<Output, NewFailure> downstream, Handler handler)
        : FlatteningBase<Output, NewFailure>(std::move(downstream)), handler_(std::move(handler)) {}

    void innerValue(OuterTag, const Output& value) {
        this->serial_.run([this, self = this->shared_from_this(), value] { this->send(value); });
    }
    void innerCompletion(OuterTag, const Completion<Failure>& completion) {
        this->serial_.run([this, self = this->shared_from_this(), completion] {
            if (completion.isFinished()) {
                this->complete(Completion<NewFailure>::finished());
                return;
            }
            this->outer_.release();
            const std::uint64_t id = this->addInner();
            handler_(completion.error())
                .eraseToAnyPublisher()
                .subscribe(std::make_shared<InnerSubscriber<Output, NewFailure, CatchState, std::uint64_t>>(
                    this->shared_from_this(), id));
        });
    }
    void innerValue(std::uint64_t, const Output& value) {
        this->serial_.run([this, self = this->shared_from_this(), value] { this->send(value); });
    }
    void innerCompletion(std::uint64_t, const Completion<NewFailure>& completion) {
        this->serial_.run([this, self = this->shared_from_this(), completion] { this->complete(completion); });
    }

private:
    Handler handler_;
};

template <typename Upstream, typename Handler> auto catchError(Upstream upstream, Handler handler) {
    using Output = typename Upstream::OutputType;
    using Failure = typename Upstream::FailureType;
    using Replacement = decltype(std::declval<Handler&>()(std::declval<const Failure&>()).eraseToAnyPublisher());
    using NewFailure = typename Replacement::FailureType;
    using State = CatchState<Output, Failure, Replacement, Handler>;
    return AnyPublisher<Output, NewFailure>::fromSubscribe(
        [upstream = std::move(upstream),
         handler = std::move(handler)](const SubscriberPtr<Output, NewFailure>& downstream) {
            auto state = std::make_shared<State>(downstream, handler);
            downstream->receiveSubscription(state);
            upstream.subscribe(std::make_shared<InnerSubscriber<Output, Failure, State, OuterTag>>(state, OuterTag()));
        });
}

} // namespace Platform::Publishers::detail
