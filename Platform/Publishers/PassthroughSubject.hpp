#pragma once

#include <Platform/Publishers/AnyPublisher.hpp>
#include <Platform/Publishers/Detail/SubjectCore.hpp>

#include <cstddef>
#include <memory>

namespace Platform::Publishers {

/// Sends each value to the subscribers of the moment; nothing is replayed. A subscriber that comes after the
/// completion gets the completion at once. Sends may come from any thread; copies share the one subject.
template <typename Output, typename Failure = Never>
class PassthroughSubject : public PublisherOperators<PassthroughSubject<Output, Failure>, Output, Failure> {
public:
    using OutputType = Output;
    using FailureType = Failure;

    PassthroughSubject() : core_(std::make_shared<detail::SubjectCore<Output, Failure>>()) {}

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
