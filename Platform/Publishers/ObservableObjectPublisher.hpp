#pragma once

#include <Platform/Publishers/PassthroughSubject.hpp>

#include <variant>

namespace Platform::Publishers {

/// The `objectWillChange` of an observable object: the object calls `send()` before one of its published
/// properties changes. Copies share the one publisher.
class ObservableObjectPublisher : public PublisherOperators<ObservableObjectPublisher, std::monostate, Never> {
public:
    using OutputType = std::monostate;
    using FailureType = Never;

    void send() const { subject_.send(std::monostate()); }

    [[nodiscard]] AnyPublisher<std::monostate, Never> eraseToAnyPublisher() const {
        return subject_.eraseToAnyPublisher();
    }

private:
    PassthroughSubject<std::monostate, Never> subject_;
};

} // namespace Platform::Publishers
