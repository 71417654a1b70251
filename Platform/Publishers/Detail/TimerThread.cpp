/*
 * Runs callbacks at their due times on one background thread, started by the first call that
 * schedules something. Callers add entries to a sorted map under the mutex and wake the thread,
 * which sleeps until the earliest entry is due, takes it out and calls it. Callbacks run one after
 * another, so a slow one holds up those behind it.
 */
#include <Platform/Publishers/Detail/TimerThread.hpp>

#include <Platform/Concurrency/ContinuousClock.hpp>

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace Platform::Publishers::detail {

namespace {

class TimerThread {
public:
    TimerThread() : thread_([this](std::stop_token stop) { work(stop); }) {}
    ~TimerThread() {
        thread_.request_stop();
        changed_.notify_all();
    }

    void schedule(Concurrency::Clock::Instant when, std::move_only_function<void()> fire) {
        {
            std::lock_guard lock(mutex_);
            timers_.emplace(Key{when, nextSequence_++}, std::move(fire));
        }
        changed_.notify_all();
    }

private:
    // Ordered by due time, then by sequence, so timers due at the same instant fire in the order
    // they were added.
    struct Key {
        Concurrency::Clock::Instant when;
        std::uint64_t sequence;
        friend auto operator<=>(const Key&, const Key&) = default;
    };

    void work(const std::stop_token& stop) {
        const auto clock = Concurrency::ContinuousClock::shared();
        std::unique_lock lock(mutex_);
        while (!stop.stop_requested()) {
            if (timers_.empty()) {
                changed_.wait(lock, stop, [&] { return !timers_.empty(); });
                continue;
            }
            auto first = timers_.begin();
            const auto now = clock->now();
            if (first->first.when > now) {
                const auto wait = (first->first.when - now).ceilNanoseconds();
                // An earlier timer ends the wait: with the first due at 10 s, one added for 4 s
                // becomes `begin()` and the loop starts over. `first` stays valid meanwhile, as
                // map inserts keep iterators and only this thread erases.
                changed_.wait_for(lock, stop, wait, [&] { return timers_.begin()->first.when < first->first.when; });
                continue;
            }
            auto fire = std::move(first->second);
            timers_.erase(first);
            // Unlocked so that `fire` can schedule another timer without deadlock.
            lock.unlock();
            fire();
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::map<Key, std::move_only_function<void()>> timers_; // guarded by mutex_
    std::uint64_t nextSequence_ = 0;                        // guarded by mutex_
    // Declared last: it starts once the other members exist and is joined before they are
    // destroyed.
    std::jthread thread_;
};

TimerThread& timerThread() {
    static TimerThread thread;
    return thread;
}

} // namespace

void scheduleOnTimerThread(Concurrency::Clock::Instant when, std::move_only_function<void()> fire) {
    timerThread().schedule(when, std::move(fire));
}

} // namespace Platform::Publishers::detail
