#pragma once

#include <Platform/Concurrency/Clock.hpp>

#include <functional>

namespace Platform::Publishers::detail {

/// The one thread on which the timed work of the real-time schedulers waits: `fire` runs on it when `when` has
/// come on the continuous clock, and should only hand work on.
void scheduleOnTimerThread(Concurrency::Clock::Instant when, std::move_only_function<void()> fire);

} // namespace Platform::Publishers::detail
