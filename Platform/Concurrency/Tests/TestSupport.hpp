#pragma once

#include <Platform/Concurrency/ManualClock.hpp>

namespace Platform::Concurrency::Testing {

/// Blocks the calling task until it is cancelled: a sleep on a clock that never moves.
inline void waitForCancellation() {
    static const ManualClock frozen;
    frozen.sleepFor(Duration::seconds(std::int64_t(3600)));
}

} // namespace Platform::Concurrency::Testing
