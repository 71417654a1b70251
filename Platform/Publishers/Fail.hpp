/*
 * Builds a publisher from a subscribe closure that owns the error and sends it as the completion
 * right after the subscription.
 */
#pragma once

#include <Platform/Publishers/AnyPublisher.hpp>
#include <Platform/Publishers/Detail/CancelFlag.hpp>

namespace Platform::Publishers {

/// Fails at once with `error`.
template <typename Output, typename Failure> class Fail : public AnyPublisher<Output, Failure> {
public:
    explicit Fail(Failure error)
        : AnyPublisher<Output, Failure>([error = std::move(error)](const SubscriberPtr<Output, Failure>& subscriber) {
              auto flag = std::make_shared<detail::CancelFlag>();
              subscriber->receiveSubscription(flag);
              // A subscriber that cancelled while receiving its subscription is not sent the
              // failure.
              if (!flag->isCancelled()) {
                  subscriber->receiveCompletion(Completion<Failure>::failure(error));
              }
          }) {}
};

} // namespace Platform::Publishers
