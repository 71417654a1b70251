#include <Platform/Concurrency/ContinuousClock.hpp>

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/Wait.hpp>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <mutex>

namespace Platform::Concurrency {

namespace {

// CLOCK_BOOTTIME in the shape std::condition_variable_any waits with.
struct BootTimeClock {
    using rep = std::int64_t;
    using period = std::nano;
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<BootTimeClock>;
    static constexpr bool is_steady = true;

    static time_point now() noexcept {
        timespec ts{};
        clock_gettime(CLOCK_BOOTTIME, &ts);
        return time_point(std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec));
    }
};

} // namespace

std::shared_ptr<const ContinuousClock> ContinuousClock::shared() {
    static const auto clock = std::make_shared<const ContinuousClock>();
    return clock;
}

Clock::Instant ContinuousClock::now() const {
    return {Duration(BootTimeClock::now().time_since_epoch())};
}

void ContinuousClock::waitUntil(Instant deadline, std::optional<Duration>) const {
    // Waits in steps of at most a day, so a far deadline ("never") cannot overflow the wait's arithmetic.
    constexpr auto longestStep = Duration::seconds(std::int64_t(86'400));
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    for (;;) {
        checkCancellation();
        auto left = deadline - now();
        if (left <= Duration::zero()) {
            return;
        }
        auto until = BootTimeClock::now() + std::min(left, longestStep).ceilNanoseconds();
        // Nothing notifies `wake`: only the time-out or a cancellation ends this wait.
        (void)waitUnlessCancelled(wake, lock, until, [] { return false; });
    }
}

} // namespace Platform::Concurrency
