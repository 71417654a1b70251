#pragma once

#include <Platform/Concurrency/Clock.hpp>
#include <Platform/Concurrency/ContinuousClock.hpp>

#include <functional>
#include <string_view>

namespace RuvoHarnessAdapter {

/// Runs `operation` up to three times, pausing 50 ms on `clock` between attempts, and returns after the first that
/// succeeds; a `SessionBackendError` ends the retries at once. Each retry is logged at info and a give-up after more
/// than one attempt at warning, through the module logger, each line starting with `label`. Throws exactly the
/// error of the last attempt. A pause cut short by cancellation does not stop the retries.
void retrying(std::string_view label, const std::function<void()>& operation,
              const Platform::Concurrency::Clock& clock = *Platform::Concurrency::ContinuousClock::shared());

} // namespace RuvoHarnessAdapter
