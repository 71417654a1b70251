/*
 * Implements merge, zip and combineLatest with one state object per downstream subscription. The
 * downstream gets that state as its subscription, and one InnerSubscriber per upstream reports
 * events to it under the upstream's position. Values and completions run as jobs on serial_, which
 * is why the buffers and counters have no lock of their own. A cancel does not go through the
 * jobs: it touches only an atomic flag and the slots.
 */
#pragma once

#include <Platform/Publishers/Detail/SerialQueue.hpp>

#include <array>
#include <atomic>
#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace Platform::Publishers {
// Declared only, because AnyPublisher.hpp itself includes this header; the templates below need
// the full type only when they are instantiated.
template <typename Output, typename Failure> class AnyPublisher;
}

namespace Platform::Publishers::detail {

/// What the combining operators share: the downstream, the upstream slots, one job order for all their events.
template <typename Output, typename Failure> class CombiningBase : public Cancellable {
public:
    CombiningBase(SubscriberPtr<Output, Failure> downstream, std::size_t count)
        : downstream_(std::move(downstream)), slots_(count) {}

    // The tag is a plain index for merge and an Index<I> for the others; both convert to the slot
    // number.
    void innerSubscription(auto tag, std::shared_ptr<Cancellable> subscription) {
        slots_[std::size_t(tag)].set(std::move(subscription));
    }
    void cancel() override {
        // The flag also silences values that are already queued as jobs, which cancelling the
        // upstreams cannot take back.
        cancelled_.store(true);
        slots_.cancelAll();
    }

protected:
    // Inside a job.
    void fail(const Completion<Failure>& completion) {
        if (done_) {
            return;
        }
        // Set before anything else so that jobs still queued from other upstreams deliver no value
        // and no second completion.
        done_ = true;
        slots_.cancelAll();
        downstream_->receiveCompletion(completion);
    }
    void finish() {
        if (done_) {
            return;
        }
        done_ = true;
        slots_.cancelAll();
        downstream_->receiveCompletion(Completion<Failure>::finished());
    }
    void send(const Output& value) {
        if (!done_ && !cancelled_.load()) {
            downstream_->receiveValue(value);
        }
    }

    SubscriberPtr<Output, Failure> downstream_;
    SlotSet slots_;
    SerialQueue serial_;
    // Atomic because cancel() writes it outside the job order while send() reads it inside a job.
    std::atomic<bool> cancelled_ = false;
    bool done_ = false; // inside jobs only
};

template <typename Output, typename Failure>
class MergeState final : public CombiningBase<Output, Failure>,
                         public std::enable_shared_from_this<MergeState<Output, Failure>> {
public:
    MergeState(SubscriberPtr<Output, Failure> downstream, std::size_t count)
        : CombiningBase<Output, Failure>(std::move(downstream), count), remaining_(count) {}

    void innerValue(std::size_t, const Output& value) {
        // The job may outlive this call, so it holds its own copy of the value and a reference
        // that keeps the state alive.
        this->serial_.run([this, self = this->shared_from_this(), value] { this->send(value); });
    }
    void innerCompletion(std::size_t, const Completion<Failure>& completion) {
        this->serial_.run([this, self = this->shared_from_this(), completion] {
            if (completion.isFailure()) {
                // A failure ends the whole at once, whatever the count. With three upstreams, two
                // finishes bring remaining_ from 3 to 1 and the third ends the merge.
                this->fail(completion);
            } else if (--remaining_ == 0) {
                this->finish();
            }
        });
    }

private:
    std::size_t remaining_; // inside jobs only
};

template <typename Output, typename Failure>
AnyPublisher<Output, Failure> merge(std::vector<AnyPublisher<Output, Failure>> upstreams) {
    return AnyPublisher<Output, Failure>::fromSubscribe([upstreams = std::move(upstreams)](
                                                            const SubscriberPtr<Output, Failure>& downstream) {
        auto state = std::make_shared<MergeState<Output, Failure>>(downstream, upstreams.size());
        // The downstream must have its subscription before the loop starts, since an upstream may
        // send values while it is being subscribed to.
        downstream->receiveSubscription(state);
        for (std::size_t i = 0; i < upstreams.size(); ++i) {
            upstreams[i].subscribe(
                std::make_shared<InnerSubscriber<Output, Failure, MergeState<Output, Failure>, std::size_t>>(state, i));
        }
    });
}

// Carries an upstream's position as a type, so that std::get can pick the matching buffer when the
// upstreams have different value types.
template <std::size_t I> using Index = std::integral_constant<std::size_t, I>;

template <typename Failure, typename... Outputs>
class ZipState final : public CombiningBase<std::tuple<Outputs...>, Failure>,
                       public std::enable_shared_from_this<ZipState<Failure, Outputs...>> {
public:
    using Tuple = std::tuple<Outputs...>;
    explicit ZipState(SubscriberPtr<Tuple, Failure> downstream)
        : CombiningBase<Tuple, Failure>(std::move(downstream), sizeof...(Outputs)) {}

    template <std::size_t I> void innerValue(Index<I>, const std::tuple_element_t<I, Tuple>& value) {
        this->serial_.run([this, self = this->shared_from_this(), value] {
            std::get<I>(buffers_).push_back(value);
            pairIfReady(std::index_sequence_for<Outputs...>());
        });
    }
    template <std::size_t I> void innerCompletion(Index<I>, const Completion<Failure>& completion) {
        this->serial_.run([this, self = this->shared_from_this(), completion] {
            if (completion.isFailure()) {
                this->fail(completion);
                return;
            }
            // Values still buffered here can be paired later, so the finish waits for them. If the
            // first upstream sends 1 and 2 and finishes, the second's a and b still give (1, a)
            // and (2, b), and pairIfReady finishes after the latter.
            finished_[I] = true;
            if (std::get<I>(buffers_).empty()) {
                this->finish();
            }
        });
    }

private:
    template <std::size_t... Is> void pairIfReady(std::index_sequence<Is...>) {
        // Between jobs at least one buffer is empty, and a job adds a single value, so at most one
        // tuple can become ready per call and no loop is needed.
        if (!(!std::get<Is>(buffers_).empty() && ...)) {
            return;
        }
        Tuple tuple(std::get<Is>(buffers_).front()...);
        (std::get<Is>(buffers_).pop_front(), ...);
        this->send(tuple);
        // Checked after the send so that the last tuple reaches the downstream before the finish.
        // A finished upstream with an empty buffer can never fill its position again.
        if (((finished_[Is] && std::get<Is>(buffers_).empty()) || ...)) {
            this->finish();
        }
    }

    std::tuple<std::deque<Outputs>...> buffers_;      // inside jobs only
    std::array<bool, sizeof...(Outputs)> finished_{}; // inside jobs only
};

template <typename Failure, typename... Outputs>
class CombineLatestState final : public CombiningBase<std::tuple<Outputs...>, Failure>,
                                 public std::enable_shared_from_this<CombineLatestState<Failure, Outputs...>> {
public:
    using Tuple = std::tuple<Outputs...>;
    explicit CombineLatestState(SubscriberPtr<Tuple, Failure> downstream)
        : CombiningBase<Tuple, Failure>(std::move(downstream), sizeof...(Outputs)) {}

    template <std::size_t I> void innerValue(Index<I>, const std::tuple_element_t<I, Tuple>& value) {
        this->serial_.run([this, self = this->shared_from_this(), value] {
            // Overwrites the earlier value, which is lost if no tuple was sent with it. If the
            // first upstream sends 1 and 2 before the second sends x, the only tuple so far is (2,
            // x); a following 3 gives (3, x).
            std::get<I>(latest_) = value;
            sendIfComplete(std::index_sequence_for<Outputs...>());
        });
    }
    template <std::size_t I> void innerCompletion(Index<I>, const Completion<Failure>& completion) {
        this->serial_.run([this, self = this->shared_from_this(), completion] {
            if (completion.isFailure()) {
                // A finished upstream's last value stays in latest_ and goes on being combined
                // with new values from the others, so the end comes only when all have finished.
                this->fail(completion);
            } else if (++finishedCount_ == sizeof...(Outputs)) {
                this->finish();
            }
        });
    }

private:
    template <std::size_t... Is> void sendIfComplete(std::index_sequence<Is...>) {
        if ((std::get<Is>(latest_).has_value() && ...)) {
            this->send(Tuple(*std::get<Is>(latest_)...));
        }
    }

    std::tuple<std::optional<Outputs>...> latest_; // inside jobs only
    std::size_t finishedCount_ = 0;                // inside jobs only
};

// Shared by zip and combineLatest, which differ only in State. Is and upstreams expand in step, so
// each upstream is subscribed to with its own Index, from left to right. The state is made inside
// the lambda, which gives each subscription its own buffers.
template <template <typename, typename...> class State, typename Failure, typename... Upstreams, std::size_t... Is>
auto combining(std::index_sequence<Is...>, Upstreams... upstreams) {
    using S = State<Failure, typename Upstreams::OutputType...>;
    using Tuple = std::tuple<typename Upstreams::OutputType...>;
    return AnyPublisher<Tuple, Failure>::fromSubscribe(
        [upstreams = std::make_tuple(std::move(upstreams)...)](const SubscriberPtr<Tuple, Failure>& downstream) {
            auto state = std::make_shared<S>(downstream);
            downstream->receiveSubscription(state);
            (std::get<Is>(upstreams).subscribe(
                 std::make_shared<InnerSubscriber<typename Upstreams::OutputType, Failure, S, Index<Is>>>(state,
                                                                                                          Index<Is>())),
             ...);
        });
}

// Failure cannot be deduced from the arguments in a useful way here, so the caller names it and
// the upstream types follow from the arguments.
template <typename Failure, typename... Upstreams> auto zip(Upstreams... upstreams) {
    return combining<ZipState, Failure>(std::index_sequence_for<Upstreams...>(), std::move(upstreams)...);
}
template <typename Failure, typename... Upstreams> auto combineLatest(Upstreams... upstreams) {
    return combining<CombineLatestState, Failure>(std::index_sequence_for<Upstreams...>(), std::move(upstreams)...);
}

} // namespace Platform::Publishers::detail
