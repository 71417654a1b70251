#include <Platform/Concurrency/ManualClock.hpp>

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/Wait.hpp>

#include <iterator>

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

std::size_t ManualClock::pendingSleepers() const {
    return static_cast<std::size_t>(std::distance(deadlines_.upper_bound(now_), deadlines_.end()));
}

std::size_t ManualClock::sleeperCount() const {
    std::lock_guard lock(mutex_);
    return pendingSleepers();
}

void ManualClock::waitForSleepers(std::size_t count) const {
    std::unique_lock lock(mutex_);
    if (!waitUnlessCancelled(changed_, lock, [&] { return pendingSleepers() >= count; })) {
        throw CancellationError();
    }
}

void ManualClock::waitForSleeperCount(std::size_t count) const {
    std::unique_lock lock(mutex_);
    if (!waitUnlessCancelled(changed_, lock, [&] { return pendingSleepers() == count; })) {
        throw CancellationError();
    }
}

void ManualClock::waitForSleeperUntil(Instant deadline) const {
    std::unique_lock lock(mutex_);
    if (!waitUnlessCancelled(changed_, lock, [&] { return deadline > now_ && deadlines_.contains(deadline); })) {
        throw CancellationError();
    }
}

void ManualClock::waitUntil(Instant deadline, std::optional<Duration>) const {
    checkCancellation();
    std::unique_lock lock(mutex_);
    if (deadline <= now_) {
        return;
    }
    const auto entry = deadlines_.insert(deadline);
    changed_.notify_all();
    bool reached = waitUnlessCancelled(changed_, lock, [&] { return deadline <= now_; });
    deadlines_.erase(entry);
    changed_.notify_all();
    if (!reached) {
        throw CancellationError();
    }
}

} // namespace Platform::Concurrency
