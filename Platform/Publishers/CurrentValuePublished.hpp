#pragma once

#include <Platform/Publishers/CurrentValueSubject.hpp>

namespace Platform::Publishers {

/// A stored value with a publisher of it: a subscriber gets the current value, then one value per write (also one
/// equal to the current). Reads and writes may come from different threads at once.
template <typename T> class CurrentValuePublished {
public:
    explicit CurrentValuePublished(T initial) : subject_(std::move(initial)) {}
    CurrentValuePublished(const CurrentValuePublished&) = delete;
    CurrentValuePublished& operator=(const CurrentValuePublished&) = delete;

    /// The value last written.
    [[nodiscard]] T value() const { return subject_.value(); }
    void set(const T& value) { subject_.send(value); }
    CurrentValuePublished& operator=(const T& value) {
        set(value);
        return *this;
    }
    /// The current value, then each later write.
    [[nodiscard]] AnyPublisher<T, Never> publisher() const { return subject_.eraseToAnyPublisher(); }

private:
    CurrentValueSubject<T, Never> subject_;
};

} // namespace Platform::Publishers
