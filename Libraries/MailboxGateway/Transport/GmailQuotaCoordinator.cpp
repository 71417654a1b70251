/*
 * Rations quota units with a token bucket that refills from elapsed time, and parks requests that
 * do not fit. An acquire either takes its units under the lock or queues a continuation and
 * schedules a wake; the wake task later refills, serves the queues and resumes callers whose units
 * it has already deducted. Bucket, queues, suspension flag and wake task share one lock, and the
 * serving paths resume parked callers only after releasing it. Parking, draining, suspending and
 * serving all end in rescheduleWake, so the pending wake fits the current first waiter.
 */
#include <MailboxGateway/Transport/GmailQuotaCoordinator.hpp>

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/ContinuousClock.hpp>
#include <Platform/Concurrency/TaskContext.hpp>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <utility>

namespace MailboxGateway {

using Platform::Concurrency::CheckedContinuation;
using Platform::Concurrency::Clock;
using Platform::Concurrency::Duration;
using Platform::Concurrency::Task;
using Platform::Concurrency::TaskContext;

std::uint64_t GmailQuotaCoordinator::monotonicNanoseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'000U + static_cast<std::uint64_t>(now.tv_nsec);
}

GmailQuotaCoordinator::NowNanoseconds GmailQuotaCoordinator::nanosecondsOf(std::shared_ptr<const Clock> clock) {
    return [clock = std::move(clock)] {
        const auto nanos = clock->now().sinceOrigin.to<std::chrono::nanoseconds>().count();
        // A negative count cast to unsigned would become a huge reading, so it is clipped to 0.
        return nanos > 0 ? static_cast<std::uint64_t>(nanos) : 0U;
    };
}

std::shared_ptr<GmailQuotaCoordinator> GmailQuotaCoordinator::make(std::int64_t unitsPerSecond,
                                                                   NowNanoseconds nowNanoseconds,
                                                                   std::shared_ptr<const Clock> wakeClock) {
    if (!wakeClock) {
        wakeClock = Platform::Concurrency::ContinuousClock::shared();
    }
    // The constructor is private, which rules out make_shared; shared ownership is needed for
    // weak_from_this in rescheduleWake.
    return std::shared_ptr<GmailQuotaCoordinator>(
        new GmailQuotaCoordinator(unitsPerSecond, std::move(nowNanoseconds), std::move(wakeClock)));
}

GmailQuotaCoordinator::GmailQuotaCoordinator(std::int64_t unitsPerSecond, NowNanoseconds nowNanoseconds,
                                             std::shared_ptr<const Clock> wakeClock)
    : capacity_(static_cast<double>(unitsPerSecond)), refillPerNanosecond_(capacity_ / 1'000'000'000.0),
      nowNanoseconds_(std::move(nowNanoseconds)), wakeClock_(std::move(wakeClock)), tokens_(capacity_),
      lastRefillTime_(nowNanoseconds_()) {}

GmailQuotaCoordinator::~GmailQuotaCoordinator() = default;

void GmailQuotaCoordinator::acquire(std::int64_t cost, GmailQuotaPriority priority) {
    // The bucket never holds more than its capacity, so a larger cost would wait forever. With a
    // capacity of 250, a cost of 300 is charged as 250 and needs a full bucket.
    const double units = std::min(cost <= 0 ? 0.0 : static_cast<double>(cost), capacity_);
    {
        auto guard = lock_.lock();
        refill();
        if (canGrantNow(units, priority)) {
            tokens_ -= units;
            checkTokens();
            return;
        }
    }
    // Parked. The wait keeps its place when the task is cancelled, so it runs under a cancellation of its own.
    const TaskContext::Scope shielded(TaskContext::current().unstructured());
    Platform::Concurrency::withCheckedThrowingContinuation<void>([&](CheckedContinuation<void> continuation) {
        auto guard = lock_.lock();
        // Looked at again: the state may have changed since the first test.
        refill();
        if (canGrantNow(units, priority)) {
            tokens_ -= units;
            checkTokens();
            guard.await([&] { continuation.resume(); });
            return;
        }
        const bool background = priority == GmailQuotaPriority::background;
        Waiter waiter{units, std::move(continuation), nowNanoseconds_(),
                      background ? GmailQuotaPriorityName::background : GmailQuotaPriorityName::userAction};
        (background ? backgroundQueue_ : userActionQueue_).push_back(std::move(waiter));
        // Needed even when others are already parked: a user action arriving while only background
        // requests wait becomes the new first waiter, with a different deficit.
        rescheduleWake();
    });
}

void GmailQuotaCoordinator::drain() {
    auto guard = lock_.lock();
    // Moves lastRefillTime_ up to now before the bucket is emptied. Otherwise the time before the
    // drain would be credited at the next refill: at 100 units per second, half a second would
    // bring back 50 units.
    refill();
    tokens_ = 0;
    checkTokens();
    rescheduleWake();
}

void GmailQuotaCoordinator::suspendBackground() {
    auto guard = lock_.lock();
    isBackgroundSuspended_ = true;
    // With only background requests parked, this cancels the wake and sets no new one;
    // resumeBackground starts serving again.
    rescheduleWake();
}

void GmailQuotaCoordinator::resumeBackground() {
    Resumptions resumed;
    {
        auto guard = lock_.lock();
        isBackgroundSuspended_ = false;
        serveWaiters(resumed);
    }
    resumeAll(resumed);
}

void GmailQuotaCoordinator::refill() {
    const std::uint64_t now = nowNanoseconds_();
    // The subtraction is unsigned, so a reading behind the last one must not reach it. At 250
    // units per second, 200 ms adds 50 units, turning 100 into 150, and the sum stops at the
    // capacity.
    if (now > lastRefillTime_) {
        tokens_ = std::min(capacity_, tokens_ + static_cast<double>(now - lastRefillTime_) * refillPerNanosecond_);
        lastRefillTime_ = now;
        checkTokens();
    }
}

bool GmailQuotaCoordinator::canGrantNow(double cost, GmailQuotaPriority priority) const {
    // A parked user action blocks every newcomer, even one that would fit, which keeps the queue
    // first in, first out. A user action may still pass parked background requests.
    if (tokens_ < cost || !userActionQueue_.empty()) {
        return false;
    }
    return priority == GmailQuotaPriority::userAction || (!isBackgroundSuspended_ && backgroundQueue_.empty());
}

// Picks the queue in the same order as serveWaiters, so the wake is timed for the waiter that is
// served first.
std::optional<double> GmailQuotaCoordinator::nextWaiterCost() const {
    if (!userActionQueue_.empty()) {
        return userActionQueue_.front().cost;
    }
    if (!isBackgroundSuspended_ && !backgroundQueue_.empty()) {
        return backgroundQueue_.front().cost;
    }
    return std::nullopt;
}

void GmailQuotaCoordinator::serveQueue(std::deque<Waiter>& queue, Resumptions& resumed) {
    // Only the head is tested: with 20 tokens and costs of 50 and 5 queued, neither is served, so
    // small requests cannot starve a large one.
    while (!queue.empty() && tokens_ >= queue.front().cost) {
        Waiter waiter = std::move(queue.front());
        queue.pop_front();
        // The units are taken here on the waiter's behalf, so acquire returns after resumption
        // without testing the bucket again.
        tokens_ -= waiter.cost;
        checkTokens();
        const std::uint64_t now = nowNanoseconds_();
        const double waited = now > waiter.parkedAt ? static_cast<double>(now - waiter.parkedAt) / 1e9 : 0.0;
        waitCounters_.record(waiter.priorityName, waited);
        resumed.push_back(std::move(waiter.continuation));
    }
}

void GmailQuotaCoordinator::serveWaiters(Resumptions& resumed) {
    refill();
    serveQueue(userActionQueue_, resumed);
    // A user-action head that does not fit stops the pass: the background queue is not looked at.
    if (userActionQueue_.empty() && !isBackgroundSuspended_) {
        serveQueue(backgroundQueue_, resumed);
    }
    rescheduleWake();
}

void GmailQuotaCoordinator::rescheduleWake() {
    // When the wake task itself is serving, this cancels that very task; it is already past its
    // cancellation check and still resumes its waiters.
    if (wakeTask_) {
        wakeTask_->cancel();
        wakeTask_.reset();
    }
    const std::optional<double> next = nextWaiterCost();
    if (!next) {
        return;
    }
    // From the tokens as they stand: a stale count only lengthens the wait, the wake-up refills before serving.
    const double deficit = *next - tokens_;
    // A strong reference would keep the coordinator alive for as long as the task sleeps.
    std::weak_ptr<GmailQuotaCoordinator> weak = weak_from_this();
    const auto serve = [](const std::weak_ptr<GmailQuotaCoordinator>& coordinator) {
        if (const auto self = coordinator.lock()) {
            Resumptions resumed;
            {
                auto guard = self->lock_.lock();
                self->serveWaiters(resumed);
            }
            resumeAll(resumed);
        }
    };
    if (deficit > 0) {
        // For a head costing 50 with 20 tokens at 250 units per second, the deficit of 30 gives
        // 120,000,000 ns, or 120 ms. Rounding up avoids waking a fraction of a nanosecond early.
        const auto delay = static_cast<std::int64_t>(std::ceil(deficit / refillPerNanosecond_));
        // The deadline is taken now, not when the task's thread gets to run.
        const Clock::Instant deadline = wakeClock_->now() + Duration::nanoseconds(delay);
        wakeTask_.emplace(Task<void>::detached([weak = std::move(weak), clock = wakeClock_, deadline, serve] {
            try {
                clock->sleepUntil(deadline);
            } catch (const Platform::Concurrency::CancellationError&) {
                return;
            }
            // Catches a cancellation that came after the sleep had ended, leaving the serving to
            // the wake that replaced this one.
            if (!Platform::Concurrency::isCancelled()) {
                serve(weak);
            }
        }));
    } else {
        // The head already fits, but the caller holds the lock that serve has to take, so a
        // separate task does it without a delay.
        wakeTask_.emplace(Task<void>::detached([weak = std::move(weak), serve] { serve(weak); }));
    }
}

void GmailQuotaCoordinator::checkTokens() {
    if (tokenCheck_) {
        tokenCheck_(tokens_, capacity_);
    }
}

// Resumes in the order served, user actions before background requests. Call it with the lock
// released.
void GmailQuotaCoordinator::resumeAll(Resumptions& resumed) {
    for (const auto& continuation : resumed) {
        continuation.resume();
    }
}

void GmailQuotaCoordinator::setTokenCheckForTesting(std::function<void(double, double)> check) {
    auto guard = lock_.lock();
    tokenCheck_ = std::move(check);
}

double GmailQuotaCoordinator::tokensForTesting() {
    auto guard = lock_.lock();
    return tokens_;
}

bool GmailQuotaCoordinator::hasWakeTaskForTesting() {
    auto guard = lock_.lock();
    return wakeTask_.has_value();
}

std::size_t GmailQuotaCoordinator::parkedCountForTesting() {
    auto guard = lock_.lock();
    return userActionQueue_.size() + backgroundQueue_.size();
}

} // namespace MailboxGateway
