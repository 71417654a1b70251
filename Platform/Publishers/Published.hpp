#pragma once

#include <Platform/Publishers/CurrentValueSubject.hpp>

namespace Platform::Publishers {

/// A published property: every assignment is delivered, also one equal to the current value.
template <typename T> class Published {
public:
    explicit Published(T initial) : subject_(std::move(initial)) {}
    Published(const Published&) = delete;
    Published& operator=(const Published&) = delete;

    [[nodiscard]] T get() const { return subject_.value(); }
    void set(const T& value) { subject_.send(value); }
    /// The current value, then each later one.
    [[nodiscard]] AnyPublisher<T, Never> publisher() const { return subject_.eraseToAnyPublisher(); }

private:
    CurrentValueSubject<T, Never> subject_;
};

} // namespace Platform::Publishers
