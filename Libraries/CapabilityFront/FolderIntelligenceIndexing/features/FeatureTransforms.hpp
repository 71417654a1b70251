#pragma once

#include <cstdint>

namespace CapabilityFront::FeatureTransforms {

/// ln(1 + x).
[[nodiscard]] double log1p(double x);

/// a / b clamped to [0, 1]; 0 when b is 0.
[[nodiscard]] double clampedRatio(std::int64_t a, std::int64_t of);

/// a / observed, not clamped; 0 when nothing was observed.
[[nodiscard]] double perBucket(std::int64_t a, std::int64_t observed);

} // namespace CapabilityFront::FeatureTransforms
