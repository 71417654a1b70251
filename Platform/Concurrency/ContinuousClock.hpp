#pragma once

#include <Platform/Concurrency/Clock.hpp>

#include <memory>

namespace Platform::Concurrency {

/// The system's continuous clock: time since boot, including time the machine spent suspended (CLOCK_BOOTTIME).
class ContinuousClock final : public Clock {
public:
    /// One shared instance; the clock has no state, so any instance gives the same instants.
    [[nodiscard]] static std::shared_ptr<const ContinuousClock> shared();

    [[nodiscard]] Instant now() const override;

private:
    void waitUntil(Instant deadline, std::optional<Duration> tolerance) const override;
};

} // namespace Platform::Concurrency
