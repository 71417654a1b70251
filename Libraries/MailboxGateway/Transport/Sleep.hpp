#pragma once

#include <Platform/Concurrency/Clock.hpp>

namespace MailboxGateway {

/// Longest pause of `sleep`.
inline constexpr double maximumSleepSeconds = 3600;

/// The pause between retries, on `clock` (the continuous clock unless told). Returns at once for 0 or less and for
/// NaN, without testing for cancellation; pauses at most `maximumSleepSeconds`; throws `CancellationError` when the
/// task is cancelled before or during the pause.
void sleep(double seconds, const Platform::Concurrency::Clock& clock);
void sleep(double seconds);

} // namespace MailboxGateway
