#pragma once

#include <Platform/Publishers/AnyPublisher.hpp>
#include <Platform/Publishers/Detail/SubjectCore.hpp>

#include <cstddef>
#include <memory>

namespace Platform::Publishers {

/// A subject with a current value: a new subscriber gets it first, then every later value. `send` stores and
/// delivers every value, also one equal to the current. Sends may come from any thread; copies share the subject.
template <typename Output, typename Failure = Never>
class CurrentValueSubject : public PublisherOperators<CurrentValueSubject<Output, Failure>, Output, Failure> {
public:
    using OutputType = Output;
    using FailureType = Failure;

    explicit CurrentValueSubject(Output value)
        : core_(std::make_shared<detail::SubjectCore<Output, Failure>>(std::move(value))) {}

    /// The value last sent.
    [[nodiscard]] Output value() const { return core_->latest(); }
    /// A subscriber may drop the last copy of the subject while it is handed a value: the delivery keeps the
    /// subject's state alive until it ends.
    void send(const Output& value) const { std::shared_ptr(core_)->send(value); }
    void send(const Completion<Failure>& completion) const { std::shared_ptr(core_)->send(completion); }
    [[nodiscard]] std::size_t subscriberCount() const { return core_->subscriberCount(); }

    [[nodiscard]] AnyPublisher<Output, Failure> eraseToAnyPublisher() const {
        return AnyPublisher<Output, Failure>::fromSubscribe(
            [core = core_](const SubscriberPtr<Output, Failure>& subscriber) { core->subscribe(subscriber); });
    }

private:
    std::shared_ptr<detail::SubjectCore<Output, Failure>> core_;
};

} // namespace Platform::Publishers
