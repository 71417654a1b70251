/*
 * Builds a publisher whose subscribe closure keeps one value and delivers it synchronously, inside
 * the subscribe call.
 */
#pragma once

#include <Platform/Publishers/AnyPublisher.hpp>
#include <Platform/Publishers/Detail/CancelFlag.hpp>

namespace Platform::Publishers {

/// One value, then the finish, to each subscriber.
template <typename Output, typename Failure = Never> class Just : public AnyPublisher<Output, Failure> {
public:
    explicit Just(Output value)
        : AnyPublisher<Output, Failure>([value = std::move(value)](const SubscriberPtr<Output, Failure>& subscriber) {
              auto flag = std::make_shared<detail::CancelFlag>();
              subscriber->receiveSubscription(flag);
              if (!flag->isCancelled()) {
                  subscriber->receiveValue(value);
              }
              // Tested again because the subscriber may cancel while handling the value, in which
              // case the finish must not follow.
              if (!flag->isCancelled()) {
                  subscriber->receiveCompletion(Completion<Failure>::finished());
              }
          }) {}
};

// Lets `Just(5)` mean `Just<int, Never>`, with no template arguments written out.
template <typename Output> Just(Output) -> Just<Output, Never>;

} // namespace Platform::Publishers
