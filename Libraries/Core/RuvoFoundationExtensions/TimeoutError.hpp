#pragma once

#include <Platform/Core/Error.hpp>

#include <string>
#include <utility>

namespace RuvoFoundationExtensions {

/// The error of the time-limited sequence operations (`collect`, `collectUntil`). A time-out of `withTimeout` is
/// reported as `CancellationError` instead.
class TimeoutError final : public Platform::Core::Error {
public:
    explicit TimeoutError(std::string description) : description_(std::move(description)) {}
    /// The reason, set by the thrower.
    [[nodiscard]] std::string description() const override { return description_; }
    friend bool operator==(const TimeoutError& a, const TimeoutError& b) { return a.description_ == b.description_; }

private:
    std::string description_;
};

} // namespace RuvoFoundationExtensions
