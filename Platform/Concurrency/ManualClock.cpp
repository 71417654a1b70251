#include <Platform/Concurrency/ManualClock.hpp>

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/Wait.hpp>

namespace Platform::Concurrency {

Clock::Instant ManualClock::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

void ManualClock::advance(Duration span) {
    {
        std::lock_guard lock(mutex_);
        if (span > Duration::zero()) {
            now_ = now_ + span;
        }
    }
    changed_.notify_all();
}

void ManualClock::advanceTo(Instant instant) {
    {
        std::lock_guard lock(mutex_);
        if (instant > now_) {
            now_ = instant;
        }
    }
    changed_.notify_all();
}

std::size_t ManualClock::sleeperCount() const {
    std::lock_guard lock(mutex_);
    return sleepers_;
}

void ManualClock::waitForSleepers(std::size_t count) const {
    std::unique_lock lock(mutex_);
    if (!waitUnlessCancelled(changed_, lock, [&] { return sleepers_ >= count; })) {
        throw CancellationError();
    }
}

void ManualClock::waitUntil(Instant deadline, std::optional<Duration>) const {
    checkCancellation();
    std::unique_lock lock(mutex_);
    if (deadline <= now_) {
        return;
    }
    ++sleepers_;
    changed_.notify_all();
    bool reached = waitUnlessCancelled(changed_, lock, [&] { return deadline <= now_; });
    --sleepers_;
    changed_.notify_all();
    if (!reached) {
        throw CancellationError();
    }
}

} // namespace Platform::Concurrency
