#pragma once

#include <cstddef>

namespace Platform::Foundation {

/// Mixes `value` into `seed`; order matters, so fields fed in a different order hash differently. The one mixing
/// step behind `Hasher`, the JSON value's hash and records that hash by hand.
[[nodiscard]] constexpr std::size_t hashCombine(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

} // namespace Platform::Foundation
