#pragma once

#include <Platform/Publishers/AnyPublisher.hpp>
#include <Platform/Publishers/Detail/CancelFlag.hpp>

#include <vector>

namespace Platform::Publishers {

/// The values of `values` in order, then the finish, to each subscriber; a cancel stops it between values.
template <typename Output, typename Failure = Never>
[[nodiscard]] AnyPublisher<Output, Failure> sequence(std::vector<Output> values) {
    return AnyPublisher<Output, Failure>::fromSubscribe(
        [values = std::move(values)](const SubscriberPtr<Output, Failure>& subscriber) {
            auto flag = std::make_shared<detail::CancelFlag>();
            subscriber->receiveSubscription(flag);
            for (const Output& value : values) {
                if (flag->isCancelled()) {
                    return;
                }
                subscriber->receiveValue(value);
            }
            if (!flag->isCancelled()) {
                subscriber->receiveCompletion(Completion<Failure>::finished());
            }
        });
}

} // namespace Platform::Publishers
