/*
 * Turns a pause in seconds into whole nanoseconds for a clock; the one-argument form passes the
 * shared continuous clock.
 */
#include <MailboxGateway/Transport/Sleep.hpp>

#include <Platform/Concurrency/ContinuousClock.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace MailboxGateway {

void sleep(double seconds, const Platform::Concurrency::Clock& clock) {
    // Written as a negated test because NaN fails every comparison and so returns here too.
    if (!(seconds > 0)) {
        return;
    }
    // Capping before the cast keeps even infinity in range: 3600 s becomes 3.6e12 ns, which fits
    // 64 bits.
    const double bounded = std::min(seconds, maximumSleepSeconds);
    clock.sleepFor(Platform::Concurrency::Duration::nanoseconds(static_cast<std::int64_t>(bounded * 1e9)));
}

void sleep(double seconds) {
    sleep(seconds, *Platform::Concurrency::ContinuousClock::shared());
}

} // namespace MailboxGateway
