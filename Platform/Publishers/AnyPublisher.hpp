#pragma once

#include <Platform/Publishers/AnyScheduler.hpp>
#include <Platform/Publishers/Completion.hpp>
#include <Platform/Publishers/Detail/Combining.hpp>
#include <Platform/Publishers/Detail/Create.hpp>
#include <Platform/Publishers/Detail/Flattening.hpp>
#include <Platform/Publishers/Detail/Relay.hpp>
#include <Platform/Publishers/Detail/Sharing.hpp>
#include <Platform/Publishers/Detail/Sink.hpp>
#include <Platform/Publishers/Detail/Timing.hpp>
#include <Platform/Publishers/Never.hpp>
#include <Platform/Publishers/Subscriber.hpp>

#include <concepts>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace Platform::Publishers {

template <typename Output, typename Failure> class AnyPublisher;

/// What `handleEvents` calls: each closure is optional.
template <typename Output, typename Failure> struct EventHandlers {
    /// Called with each value before it goes on.
    std::function<void(const Output&)> receiveOutput = nullptr;
    std::function<void(const Completion<Failure>&)> receiveCompletion = nullptr;
    /// Called when the downstream cancels.
    std::function<void()> receiveCancel = nullptr;
};

/// The operators every publisher has. `Derived` provides `eraseToAnyPublisher()`.
template <typename Derived, typename Output, typename Failure> class PublisherOperators {
public:
    using ReceiveValue = std::function<void(const Output&)>;
    using ReceiveCompletion = std::function<void(const Completion<Failure>&)>;

    /// Subscribes with closures; the subscription lasts until the answer is cancelled or destroyed, or completes.
    [[nodiscard]] AnyCancellable sink(ReceiveCompletion receiveCompletion, ReceiveValue receiveValue) const {
        auto sink =
            std::make_shared<detail::Sink<Output, Failure>>(std::move(receiveCompletion), std::move(receiveValue));
        erased().subscribe(sink);
        return AnyCancellable(std::shared_ptr<Cancellable>(std::move(sink)));
    }
    [[nodiscard]] AnyCancellable sink(ReceiveValue receiveValue) const requires std::same_as<Failure, Never> {
        return sink(nullptr, std::move(receiveValue));
    }

    void subscribe(const SubscriberPtr<Output, Failure>& subscriber) const { erased().subscribe(subscriber); }

    template <typename Transform>
    [[nodiscard]] auto map(Transform transform) const
        -> AnyPublisher<std::decay_t<std::invoke_result_t<Transform&, const Output&>>, Failure> {
        using Out = std::decay_t<std::invoke_result_t<Transform&, const Output&>>;
        return detail::lift<Out, Failure>(
            erased(), [transform = std::move(transform)](auto& relay, const Output& v) { relay.send(transform(v)); });
    }

    /// As `map`; an error thrown by `transform` fails the subscription and cancels the upstream.
    template <typename Transform>
    [[nodiscard]] auto tryMap(Transform transform) const
        -> AnyPublisher<std::decay_t<std::invoke_result_t<Transform&, const Output&>>, std::exception_ptr> {
        using Out = std::decay_t<std::invoke_result_t<Transform&, const Output&>>;
        return detail::lift<Out, std::exception_ptr>(
            erased(),
            [transform = std::move(transform)](auto& relay, const Output& v) {
                std::optional<Out> out;
                try {
                    out.emplace(transform(v));
                } catch (...) {
                    relay.completeEarly(Completion<std::exception_ptr>::failure(std::current_exception()));
                    return;
                }
                relay.send(*out);
            },
            [](auto& relay, const Completion<Failure>& completion) {
                if (completion.isFinished()) {
                    relay.complete(Completion<std::exception_ptr>::finished());
                } else {
                    relay.complete(Completion<std::exception_ptr>::failure(detail::toExceptionPtr(completion.error())));
                }
            });
    }

    template <typename Transform>
    [[nodiscard]] auto mapError(Transform transform) const
        -> AnyPublisher<Output, std::decay_t<std::invoke_result_t<Transform&, const Failure&>>> {
        using E = std::decay_t<std::invoke_result_t<Transform&, const Failure&>>;
        return detail::lift<Output, E>(
            erased(), [](auto& relay, const Output& v) { relay.send(v); },
            [transform = std::move(transform)](auto& relay, const Completion<Failure>& completion) {
                relay.complete(completion.isFinished() ? Completion<E>::finished()
                                                       : Completion<E>::failure(transform(completion.error())));
            });
    }

    template <typename NewFailure>
    [[nodiscard]] AnyPublisher<Output, NewFailure> setFailureType() const requires std::same_as<Failure, Never> {
        return detail::lift<Output, NewFailure>(
            erased(), [](auto& relay, const Output& v) { relay.send(v); },
            [](auto& relay, const Completion<Never>&) { relay.complete(Completion<NewFailure>::finished()); });
    }

    /// Values for which `transform` gives something; the rest are dropped.
    template <typename Transform>
    [[nodiscard]] auto compactMap(Transform transform) const
        -> AnyPublisher<typename std::decay_t<std::invoke_result_t<Transform&, const Output&>>::value_type, Failure> {
        using Out = typename std::decay_t<std::invoke_result_t<Transform&, const Output&>>::value_type;
        return detail::lift<Out, Failure>(erased(), [transform = std::move(transform)](auto& relay, const Output& v) {
            if (auto out = transform(v)) {
                relay.send(*out);
            }
        });
    }

    template <typename Predicate> [[nodiscard]] AnyPublisher<Output, Failure> filter(Predicate isIncluded) const {
        return detail::lift<Output, Failure>(erased(),
                                             [isIncluded = std::move(isIncluded)](auto& relay, const Output& v) {
                                                 if (isIncluded(v)) {
                                                     relay.send(v);
                                                 }
                                             });
    }

    /// A failure becomes `value` followed by the finish.
    [[nodiscard]] AnyPublisher<Output, Never> replaceError(Output value) const {
        return detail::lift<Output, Never>(
            erased(), [](auto& relay, const Output& v) { relay.send(v); },
            [value = std::move(value)](auto& relay, const Completion<Failure>& completion) {
                if (completion.isFailure()) {
                    relay.send(value);
                }
                relay.complete(Completion<Never>::finished());
            });
    }

    /// A finish with no value before it is preceded by `value`.
    [[nodiscard]] AnyPublisher<Output, Failure> replaceEmpty(Output value) const {
        return detail::lift<Output, Failure>(
            erased(),
            [](auto& relay, const Output& v) {
                relay.send(v);
                relay.state().seen = true;
            },
            [value = std::move(value)](auto& relay, const Completion<Failure>& completion) {
                if (completion.isFinished() && !relay.state().seen) {
                    relay.send(value);
                }
                relay.complete(completion);
            },
            detail::Flag{});
    }

    /// Drops a value equal to the one before it.
    [[nodiscard]] AnyPublisher<Output, Failure> removeDuplicates() const requires std::equality_comparable<Output> {
        return removeDuplicates([](const Output& a, const Output& b) { return a == b; });
    }
    /// Drops a value for which `isDuplicate(previous, value)` holds.
    template <typename IsDuplicate>
    [[nodiscard]] AnyPublisher<Output, Failure> removeDuplicates(IsDuplicate isDuplicate) const {
        return detail::lift<Output, Failure>(erased(),
                                             [isDuplicate = std::move(isDuplicate),
                                              last = std::optional<Output>()](auto& relay, const Output& v) mutable {
                                                 if (last && isDuplicate(*last, v)) {
                                                     return;
                                                 }
                                                 last = v;
                                                 relay.send(v);
                                             });
    }

    [[nodiscard]] AnyPublisher<Output, Failure> dropFirst(std::size_t count = 1) const {
        return detail::lift<Output, Failure>(erased(), [count](auto& relay, const Output& v) mutable {
            if (count > 0) {
                --count;
                return;
            }
            relay.send(v);
        });
    }

    /// Drops values while `predicate` holds, then lets every value through.
    template <typename Predicate> [[nodiscard]] AnyPublisher<Output, Failure> drop(Predicate predicate) const {
        return detail::lift<Output, Failure>(
            erased(), [predicate = std::move(predicate), dropping = true](auto& relay, const Output& v) mutable {
                if (dropping && predicate(v)) {
                    return;
                }
                dropping = false;
                relay.send(v);
            });
    }

    /// `value` first, then the upstream's values.
    [[nodiscard]] AnyPublisher<Output, Failure> prepend(Output value) const {
        return detail::lift<Output, Failure>(
            erased(), [](auto& relay, const Output& v) { relay.send(v); }, detail::ForwardCompletion{},
            detail::Prefix<Output>{std::move(value)});
    }

    /// The first value, then the finish; the upstream is cancelled at that value.
    [[nodiscard]] AnyPublisher<Output, Failure> first() const {
        return detail::lift<Output, Failure>(erased(), [](auto& relay, const Output& v) {
            relay.send(v);
            relay.completeEarly(Completion<Failure>::finished());
        });
    }

    /// The last value, sent when the upstream finishes.
    [[nodiscard]] AnyPublisher<Output, Failure> last() const {
        return detail::lift<Output, Failure>(
            erased(), [](auto& relay, const Output& v) { relay.state().last = v; },
            [](auto& relay, const Completion<Failure>& completion) {
                if (completion.isFinished() && relay.state().last) {
                    relay.send(*relay.state().last);
                }
                relay.complete(completion);
            },
            detail::Held<Output>{});
    }

    /// A failure is replaced by the publisher `handler` makes from its error.
    template <typename Handler>
    [[nodiscard]] auto catchError(Handler handler) const
        -> decltype(std::declval<Handler&>()(std::declval<const Failure&>()).eraseToAnyPublisher()) {
        return detail::catchError(erased(), std::move(handler));
    }

    [[nodiscard]] AnyPublisher<Output, Failure> handleEvents(EventHandlers<Output, Failure> handlers) const {
        return detail::lift<Output, Failure>(
            erased(),
            [receiveOutput = std::move(handlers.receiveOutput)](auto& relay, const Output& v) {
                if (receiveOutput) {
                    receiveOutput(v);
                }
                relay.send(v);
            },
            [receiveCompletion = std::move(handlers.receiveCompletion)](auto& relay,
                                                                        const Completion<Failure>& completion) {
                if (receiveCompletion) {
                    receiveCompletion(completion);
                }
                relay.complete(completion);
            },
            detail::OnCancel{std::move(handlers.receiveCancel)});
    }

    /// Values of this and the others as they come; finishes when all have, fails at the first failure.
    template <typename... Others>
    requires(sizeof...(Others) >= 1 && sizeof...(Others) <= 2)
        [[nodiscard]] AnyPublisher<Output, Failure> merge(const Others&... others) const {
        return detail::merge<Output, Failure>(
            std::vector<AnyPublisher<Output, Failure>>{erased(), others.eraseToAnyPublisher()...});
    }

    /// Tuples of the values in the same position; finishes when an upstream has finished with nothing left to pair.
    template <typename... Others>
    requires(sizeof...(Others) >= 1 && sizeof...(Others) <= 2) [[nodiscard]] auto zip(const Others&... others) const {
        return detail::zip<Failure>(erased(), others.eraseToAnyPublisher()...);
    }

    /// Tuples of the latest values once each has one; finishes when all have.
    template <typename... Others>
    requires(sizeof...(Others) >= 1 && sizeof...(Others) <= 3)
        [[nodiscard]] auto combineLatest(const Others&... others) const {
        return detail::combineLatest<Failure>(erased(), others.eraseToAnyPublisher()...);
    }

    /// The values of the publishers `transform` makes, at most `maxPublishers` subscribed at once; the other
    /// upstream values wait their turn. An inner failure fails the whole; the finish waits for the inner ones.
    template <typename Transform> [[nodiscard]] auto flatMap(std::size_t maxPublishers, Transform transform) const {
        return detail::flatMap(erased(), maxPublishers, std::move(transform));
    }
    template <typename Transform> [[nodiscard]] auto flatMap(Transform transform) const {
        return flatMap(SIZE_MAX, std::move(transform));
    }

    /// For a publisher of publishers: the values of the latest one; a new one cancels the one before.
    [[nodiscard]] auto switchToLatest() const { return detail::switchToLatest(erased()); }

    /// One upstream subscription for every subscriber, made by the first and cancelled when the last leaves.
    [[nodiscard]] AnyPublisher<Output, Failure> share() const { return detail::share(erased()); }

    /// Delivers values and the completion through `scheduler`.
    [[nodiscard]] AnyPublisher<Output, Failure> receive(AnyScheduler on) const {
        return detail::receiveOn(erased(), std::move(on));
    }
    /// Subscribes to the upstream from `scheduler`, so its work starts there.
    [[nodiscard]] AnyPublisher<Output, Failure> subscribe(AnyScheduler on) const {
        return detail::subscribeOn(erased(), std::move(on));
    }
    /// Delivers every value and the completion `interval` later on `scheduler`.
    [[nodiscard]] AnyPublisher<Output, Failure> delay(Concurrency::Duration interval, AnyScheduler scheduler) const {
        return detail::delay(erased(), interval, std::move(scheduler));
    }
    /// Ends the subscription when `interval` passes on `scheduler` with no value, counted from the subscription
    /// and again from each value: by finishing, or by failing with `customError()` when given.
    [[nodiscard]] AnyPublisher<Output, Failure> timeout(Concurrency::Duration interval, AnyScheduler scheduler,
                                                        std::function<Failure()> customError = nullptr) const {
        return detail::timeout(erased(), interval, std::move(scheduler), std::move(customError));
    }
    /// At most one value per `interval`: the first at once, the ones within the interval held until it ends and
    /// then one of them delivered (the latest with `latest`, else the first).
    [[nodiscard]] AnyPublisher<Output, Failure> throttle(Concurrency::Duration interval, AnyScheduler scheduler,
                                                         bool latest) const {
        return detail::throttle(erased(), interval, std::move(scheduler), latest);
    }
    /// A value once `interval` has passed without a newer one.
    [[nodiscard]] AnyPublisher<Output, Failure> debounce(Concurrency::Duration interval, AnyScheduler scheduler) const {
        return detail::debounce(erased(), interval, std::move(scheduler));
    }

protected:
    PublisherOperators() = default;

private:
    [[nodiscard]] AnyPublisher<Output, Failure> erased() const {
        return static_cast<const Derived&>(*this).eraseToAnyPublisher();
    }
};

/// A copyable, type-erased publisher; copies describe the same publisher, and each subscription is its own.
template <typename Output, typename Failure = Never>
class AnyPublisher : public PublisherOperators<AnyPublisher<Output, Failure>, Output, Failure> {
public:
    using OutputType = Output;
    using FailureType = Failure;
    using SubscribeFunction = std::function<void(const SubscriberPtr<Output, Failure>&)>;
    /// The subscriber a `create` body is handed: values and a completion sent through it go to the one subscriber.
    using CreateSubscriber = detail::CreateSubscriber<Output, Failure>;

    /// A publisher from the function that subscribes to it; the building block of the operators.
    [[nodiscard]] static AnyPublisher fromSubscribe(SubscribeFunction subscribe) {
        return AnyPublisher(std::make_shared<const SubscribeFunction>(std::move(subscribe)));
    }

    /// Each subscription runs `body` with its subscriber; the cancellable it answers runs when the subscription is
    /// cancelled, and never after a completion sent through the subscriber.
    [[nodiscard]] static AnyPublisher create(std::function<AnyCancellable(CreateSubscriber)> body) {
        return fromSubscribe([body = std::move(body)](const SubscriberPtr<Output, Failure>& subscriber) {
            detail::runCreate(body, subscriber);
        });
    }

    using PublisherOperators<AnyPublisher, Output, Failure>::subscribe;
    void subscribe(const SubscriberPtr<Output, Failure>& subscriber) const { (*subscribe_)(subscriber); }

    [[nodiscard]] AnyPublisher eraseToAnyPublisher() const { return *this; }

protected:
    explicit AnyPublisher(std::shared_ptr<const SubscribeFunction> subscribe) : subscribe_(std::move(subscribe)) {}
    explicit AnyPublisher(SubscribeFunction subscribe)
        : subscribe_(std::make_shared<const SubscribeFunction>(std::move(subscribe))) {}

private:
    std::shared_ptr<const SubscribeFunction> subscribe_;
};

} // namespace Platform::Publishers
