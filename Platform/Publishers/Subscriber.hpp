#pragma once

#include <Platform/Publishers/Cancellable.hpp>
#include <Platform/Publishers/Completion.hpp>

#include <memory>

namespace Platform::Publishers {

/// The receiving end of a subscription: first its subscription (the handle that cancels it), then values, then at
/// most one completion. Demand is always unlimited. Calls to one subscriber never overlap.
template <typename Output, typename Failure> class Subscriber {
public:
    virtual ~Subscriber() = default;
    virtual void receiveSubscription(std::shared_ptr<Cancellable> subscription) = 0;
    virtual void receiveValue(const Output& value) = 0;
    virtual void receiveCompletion(const Completion<Failure>& completion) = 0;
};

template <typename Output, typename Failure> using SubscriberPtr = std::shared_ptr<Subscriber<Output, Failure>>;

} // namespace Platform::Publishers
