#pragma once

#include <Platform/Concurrency/Clock.hpp>

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <set>

namespace Platform::Concurrency {

/// A clock that moves only when told to: `advance` wakes every sleeper whose deadline it reaches. Tests use
/// `waitForSleepers` to know that the code under test has started its sleep before they advance.
class ManualClock final : public Clock {
public:
    explicit ManualClock(Instant start = {}) : now_(start) {}

    [[nodiscard]] Instant now() const override;
    /// Moves the clock forward by `span` (a negative span is ignored: the clock never goes back).
    void advance(Duration span);
    /// Moves the clock to `instant` when that is later than now.
    void advanceTo(Instant instant);
    /// How many sleeps are waiting for a deadline not reached yet.
    [[nodiscard]] std::size_t sleeperCount() const;
    /// Waits until at least `count` sleeps are waiting. Throws `CancellationError` when the waiting task is
    /// cancelled first.
    void waitForSleepers(std::size_t count) const;
    /// Waits until exactly `count` sleeps are waiting, for example until an ended sleep has left. Throws as
    /// `waitForSleepers` does.
    void waitForSleeperCount(std::size_t count) const;
    /// Waits until a sleep with exactly this deadline is waiting: tells one sleeper from others that share the
    /// clock and may start at any moment. Throws as `waitForSleepers` does.
    void waitForSleeperUntil(Instant deadline) const;

private:
    void waitUntil(Instant deadline, std::optional<Duration> tolerance) const override;

    mutable std::mutex mutex_;
    mutable std::condition_variable_any changed_;
    Instant now_; // guarded by mutex_
    /// The sleepers' deadlines; guarded by mutex_. A sleeper counts until its deadline is reached, not until its
    /// thread has woken, so that an advance is never counted twice for one sleep.
    mutable std::multiset<Instant> deadlines_;
    [[nodiscard]] std::size_t pendingSleepers() const; // with mutex_ held
};

} // namespace Platform::Concurrency
