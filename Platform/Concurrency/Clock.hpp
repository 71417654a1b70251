#pragma once

#include <Platform/Concurrency/Duration.hpp>

#include <compare>
#include <optional>

namespace Platform::Concurrency {

/// A source of instants and of sleeps until them. Everything that sleeps or keeps a deadline takes a clock, so
/// tests use a `ManualClock` and run instantly. An instant belongs to the clock that gave it.
class Clock {
public:
    /// A point on one clock's timeline: a span from that clock's origin.
    struct Instant {
        Duration sinceOrigin;

        [[nodiscard]] constexpr Instant advanced(Duration by) const { return {sinceOrigin + by}; }
        [[nodiscard]] constexpr Duration duration(Instant to) const { return to.sinceOrigin - sinceOrigin; }
        friend constexpr Instant operator+(Instant a, Duration d) { return a.advanced(d); }
        friend constexpr Instant operator-(Instant a, Duration d) { return a.advanced(-d); }
        friend constexpr Duration operator-(Instant a, Instant b) { return a.sinceOrigin - b.sinceOrigin; }
        friend constexpr auto operator<=>(Instant, Instant) = default;
        friend constexpr bool operator==(Instant, Instant) = default;
    };

    virtual ~Clock() = default;

    [[nodiscard]] virtual Instant now() const = 0;
    /// Sleeps until `deadline`; returns at once when it has passed. Throws `CancellationError` as soon as the
    /// current task is cancelled, also when it is cancelled on entry. `tolerance` is a hint the clock may ignore.
    void sleepUntil(Instant deadline, std::optional<Duration> tolerance = std::nullopt) const {
        waitUntil(deadline, tolerance);
    }
    /// Sleeps for `span` from now, as `sleepUntil`.
    void sleepFor(Duration span) const { waitUntil(now() + span, std::nullopt); }

private:
    virtual void waitUntil(Instant deadline, std::optional<Duration> tolerance) const = 0;
};

} // namespace Platform::Concurrency
