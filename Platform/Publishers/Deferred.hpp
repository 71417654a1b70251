#pragma once

#include <Platform/Publishers/AnyPublisher.hpp>

#include <functional>
#include <type_traits>

namespace Platform::Publishers {

/// Makes a new upstream for each subscription, through `make`, when the subscription starts.
template <typename Output, typename Failure = Never> class Deferred : public AnyPublisher<Output, Failure> {
public:
    template <typename Make>
    requires std::is_invocable_v<Make&>
    explicit Deferred(Make make)
        : AnyPublisher<Output, Failure>(
              [make = std::move(make)](const SubscriberPtr<Output, Failure>& subscriber) mutable {
                  make().eraseToAnyPublisher().subscribe(subscriber);
              }) {}
};

} // namespace Platform::Publishers
