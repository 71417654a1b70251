#pragma once

#include <cstdint>
#include <limits>

namespace InboxSweepModuleDomain {

/// `a + b`, held at the signed 64-bit bounds: counts and byte sums of one mailbox stay far below them, but no input
/// may end the program.
[[nodiscard]] constexpr std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return sum;
}

} // namespace InboxSweepModuleDomain
