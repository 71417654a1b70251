#pragma once

#include <Platform/Publishers/AnyScheduler.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace Platform::Publishers {

namespace detail {
class TimedAction;
}

/// A scheduler on virtual time, starting at zero, that moves only when told to. Due actions run on the thread
/// that advances, in time order and, at equal times, in the order scheduled, including actions scheduled while
/// advancing. `schedule(action)` runs at the current time, on the next advance.
class TestScheduler final : public Scheduler {
public:
    explicit TestScheduler(Instant start = {}) : now_(start) {}

    [[nodiscard]] Instant now() const override;
    void schedule(Action action) override;
    [[nodiscard]] AnyCancellable schedule(Instant after, Action action) override;
    [[nodiscard]] AnyCancellable schedule(Instant after, Duration interval, Action action) override;

    /// Moves time forward by `by`, running the actions due up to then; a repeating action runs at each interval.
    void advance(Duration by = Duration::zero());
    /// Moves time to `to` (never back), as `advance`.
    void advance(Instant to);
    /// Runs everything scheduled, moving time to each action's time. Repeating actions must be cancelled first,
    /// or this never ends.
    void run();

private:
    struct Key {
        Instant when;
        std::uint64_t sequence;
        friend auto operator<=>(const Key&, const Key&) = default;
    };
    struct Entry {
        std::shared_ptr<detail::TimedAction> action;
        std::optional<Duration> interval;
    };

    void enqueue(Instant when, Entry entry); // with mutex_ held
    /// Runs the first action due at or before `limit`, if any. Returns false when none was.
    bool runNext(std::optional<Instant> limit);

    mutable std::mutex mutex_;
    Instant now_;                    // guarded by mutex_
    std::map<Key, Entry> scheduled_; // guarded by mutex_
    std::uint64_t nextSequence_ = 0; // guarded by mutex_
};

} // namespace Platform::Publishers
