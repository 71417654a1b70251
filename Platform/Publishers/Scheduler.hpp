#pragma once

#include <Platform/Concurrency/Clock.hpp>
#include <Platform/Concurrency/Duration.hpp>
#include <Platform/Publishers/Cancellable.hpp>

#include <functional>

namespace Platform::Publishers {

/// Where and when the timed operators and `receive(on:)` run their work.
class Scheduler {
public:
    using Instant = Concurrency::Clock::Instant;
    using Duration = Concurrency::Duration;
    using Action = std::function<void()>;

    virtual ~Scheduler() = default;

    /// The time on this scheduler's clock.
    [[nodiscard]] virtual Instant now() const = 0;
    /// Runs `action` as soon as the scheduler can.
    virtual void schedule(Action action) = 0;
    /// Runs `action` at `after` (at once when that has passed) unless cancelled first.
    [[nodiscard]] virtual AnyCancellable schedule(Instant after, Action action) = 0;
    /// Runs `action` at `after` and then every `interval` until cancelled.
    [[nodiscard]] virtual AnyCancellable schedule(Instant after, Duration interval, Action action) = 0;
};

} // namespace Platform::Publishers
