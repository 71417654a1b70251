/*
 * Keeps actions in a map ordered by due time and sequence number, and runs them on the thread that
 * advances the virtual clock. Both `advance` and `run` loop over `runNext`, which takes one entry
 * under the lock and runs it after unlocking. Actions can therefore schedule more work, which the
 * same loop picks up if it is due.
 */
#include <Platform/Publishers/TestScheduler.hpp>

#include <Platform/Publishers/Detail/TimedAction.hpp>

#include <utility>

namespace Platform::Publishers {

Scheduler::Instant TestScheduler::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

void TestScheduler::schedule(Action action) {
    std::lock_guard lock(mutex_);
    enqueue(now_, {std::make_shared<detail::TimedAction>(std::move(action)), std::nullopt});
}

AnyCancellable TestScheduler::schedule(Instant after, Action action) {
    auto timed = std::make_shared<detail::TimedAction>(std::move(action));
    std::lock_guard lock(mutex_);
    enqueue(after, {timed, std::nullopt});
    return detail::TimedAction::cancellable(timed);
}

AnyCancellable TestScheduler::schedule(Instant after, Duration interval, Action action) {
    auto timed = std::make_shared<detail::TimedAction>(std::move(action));
    std::lock_guard lock(mutex_);
    enqueue(after, {timed, interval});
    return detail::TimedAction::cancellable(timed);
}

void TestScheduler::enqueue(Instant when, Entry entry) {
    // The rising sequence number keeps keys distinct, so entries due at the same instant do not
    // replace one another.
    scheduled_.emplace(Key{when, nextSequence_++}, std::move(entry));
}

void TestScheduler::advance(Duration by) {
    advance(now() + by);
}

void TestScheduler::advance(Instant to) {
    while (runNext(to)) {
    }
    std::lock_guard lock(mutex_);
    // Covers the stretch after the last due action. From 0 with actions at 3 and 7, advancing to 5
    // runs the first at 3, then sets the time to 5 and leaves the second waiting.
    if (to > now_) {
        now_ = to;
    }
}

void TestScheduler::run() {
    while (runNext(std::nullopt)) {
    }
}

bool TestScheduler::runNext(std::optional<Instant> limit) {
    Entry entry;
    {
        std::lock_guard lock(mutex_);
        if (scheduled_.empty()) {
            return false;
        }
        auto first = scheduled_.begin();
        const Instant when = first->first.when;
        if (limit && when > *limit) {
            return false;
        }
        // An action scheduled for a past instant runs without turning the clock back.
        if (when > now_) {
            now_ = when;
        }
        entry = std::move(first->second);
        scheduled_.erase(first);
        if (entry.interval && !entry.action->isCancelled()) {
            // A period that does not move time forward would never let the advance end.
            const Duration period = *entry.interval > Duration::zero() ? *entry.interval : Duration::nanoseconds(1);
            // Queued before the action runs and under a new sequence number, so it follows entries
            // already waiting for that instant.
            enqueue(when + period, entry);
        }
    }
    entry.action->run();
    return true;
}

} // namespace Platform::Publishers
