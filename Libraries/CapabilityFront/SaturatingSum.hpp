#pragma once

#include <cstdint>
#include <limits>

namespace CapabilityFront {

/// `a + b`, held at the 64-bit limits instead of overflowing: sizes and counts summed here come from the host.
[[nodiscard]] constexpr std::int64_t saturatingSum(std::int64_t a, std::int64_t b) noexcept {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return sum;
}

} // namespace CapabilityFront
