/*
 * Builds a publisher from a subscribe closure that hands over a fresh cancel flag as the
 * subscription and then, if so configured, finishes.
 */
#pragma once

#include <Platform/Publishers/AnyPublisher.hpp>
#include <Platform/Publishers/Detail/CancelFlag.hpp>

namespace Platform::Publishers {

/// No value: finishes at once, or never with `completeImmediately` false.
template <typename Output, typename Failure = Never> class Empty : public AnyPublisher<Output, Failure> {
public:
    explicit Empty(bool completeImmediately = true)
        : AnyPublisher<Output, Failure>([completeImmediately](const SubscriberPtr<Output, Failure>& subscriber) {
              auto flag = std::make_shared<detail::CancelFlag>();
              subscriber->receiveSubscription(flag);
              // The subscriber may cancel from inside `receiveSubscription`, so the flag is read
              // only afterwards; a cancelled subscriber gets no completion.
              if (completeImmediately && !flag->isCancelled()) {
                  subscriber->receiveCompletion(Completion<Failure>::finished());
              }
          }) {}
};

} // namespace Platform::Publishers
