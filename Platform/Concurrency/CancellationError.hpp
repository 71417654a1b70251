#pragma once

#include <Platform/Core/Error.hpp>

namespace Platform::Concurrency {

/// Thrown by waits and checks of a task that has been cancelled. One type, distinct from every other error, so
/// callers can tell "stopped on request" from a failure with `Platform::Core::holds<CancellationError>`.
class CancellationError final : public Core::Error {
public:
    [[nodiscard]] std::string description() const override { return "The operation was cancelled."; }
};

} // namespace Platform::Concurrency
