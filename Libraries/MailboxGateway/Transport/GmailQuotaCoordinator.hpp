#pragma once

#include <MailboxGateway/Transport/GmailQuotaCounters.hpp>
#include <MailboxGateway/Transport/GmailQuotaPriority.hpp>

#include <Platform/Concurrency/ActorLock.hpp>
#include <Platform/Concurrency/CheckedContinuation.hpp>
#include <Platform/Concurrency/Clock.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace MailboxGateway {

/// One account's token bucket of quota units, shared by every request of the account. Requests that cannot be
/// granted at once wait in two FIFO queues, user actions before background work; background work can be held back
/// for a while. The bucket refills from elapsed time; one wake task, sleeping exactly the first waiter's deficit,
/// serves the queues. Made only through `make`, since the wake task holds the coordinator weakly.
class GmailQuotaCoordinator : public std::enable_shared_from_this<GmailQuotaCoordinator> {
public:
    /// The clock reading in nanoseconds; callable from any thread.
    using NowNanoseconds = std::function<std::uint64_t()>;

    /// `CLOCK_MONOTONIC` in nanoseconds.
    [[nodiscard]] static std::uint64_t monotonicNanoseconds();
    /// A reading of `clock` in whole nanoseconds from its origin (0 before it).
    [[nodiscard]] static NowNanoseconds nanosecondsOf(std::shared_ptr<const Platform::Concurrency::Clock> clock);

    /// A full bucket of `unitsPerSecond` units (positive) refilling at that rate. `nowNanoseconds` reads the time;
    /// the wake task sleeps on `wakeClock`, which must run at the same pace (the continuous clock unless told).
    [[nodiscard]] static std::shared_ptr<GmailQuotaCoordinator>
    make(std::int64_t unitsPerSecond, NowNanoseconds nowNanoseconds = monotonicNanoseconds,
         std::shared_ptr<const Platform::Concurrency::Clock> wakeClock = nullptr);

    /// Releases a pending wake task without cancelling it: it finds no coordinator and ends.
    ~GmailQuotaCoordinator();
    GmailQuotaCoordinator(const GmailQuotaCoordinator&) = delete;
    GmailQuotaCoordinator& operator=(const GmailQuotaCoordinator&) = delete;

    /// Returns once the units are taken: 0 for a cost of 0 or less, at most the capacity. Never throws and is not
    /// withdrawn when the calling task is cancelled; the caller checks for cancellation afterwards.
    void acquire(std::int64_t cost, GmailQuotaPriority priority);
    /// Empties the bucket; requests already granted are not affected.
    void drain();
    /// Holds background requests back until `resumeBackground()`; does not nest.
    void suspendBackground();
    /// Ends every suspension and serves the parked waiters at once.
    void resumeBackground();

    /// Per-priority counts of the requests that had to wait; has its own lock.
    [[nodiscard]] GmailQuotaWaitCounters& waitCounters() { return waitCounters_; }

    /// Test hooks. The check runs under the lock after every change of the tokens.
    void setTokenCheckForTesting(std::function<void(double tokens, double capacity)> check);
    [[nodiscard]] double tokensForTesting();
    [[nodiscard]] bool hasWakeTaskForTesting();
    /// Parked waiters of both queues.
    [[nodiscard]] std::size_t parkedCountForTesting();

private:
    struct Waiter {
        double cost;
        Platform::Concurrency::CheckedContinuation<void> continuation;
        std::uint64_t parkedAt;
        std::string_view priorityName;
    };
    using Resumptions = std::vector<Platform::Concurrency::CheckedContinuation<void>>;

    GmailQuotaCoordinator(std::int64_t unitsPerSecond, NowNanoseconds nowNanoseconds,
                          std::shared_ptr<const Platform::Concurrency::Clock> wakeClock);

    // With the lock held.
    void refill();
    [[nodiscard]] bool canGrantNow(double cost, GmailQuotaPriority priority) const;
    [[nodiscard]] std::optional<double> nextWaiterCost() const;
    void serveWaiters(Resumptions& resumed);
    void serveQueue(std::deque<Waiter>& queue, Resumptions& resumed);
    void rescheduleWake();
    void checkTokens();

    static void resumeAll(Resumptions& resumed);

    const double capacity_;
    const double refillPerNanosecond_;
    const NowNanoseconds nowNanoseconds_;
    const std::shared_ptr<const Platform::Concurrency::Clock> wakeClock_;

    Platform::Concurrency::ActorLock lock_;
    double tokens_;                                             // guarded by lock_
    std::uint64_t lastRefillTime_;                              // guarded by lock_
    std::deque<Waiter> userActionQueue_;                        // guarded by lock_
    std::deque<Waiter> backgroundQueue_;                        // guarded by lock_
    bool isBackgroundSuspended_ = false;                        // guarded by lock_
    std::optional<Platform::Concurrency::Task<void>> wakeTask_; // guarded by lock_
    std::function<void(double, double)> tokenCheck_;            // guarded by lock_
    GmailQuotaWaitCounters waitCounters_;
};

} // namespace MailboxGateway
