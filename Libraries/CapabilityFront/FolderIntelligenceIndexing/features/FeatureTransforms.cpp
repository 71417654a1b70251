/*
 * Plain arithmetic on counts and doubles that yields feature values, where a zero denominator
 * gives 0 instead of a division by zero.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/features/FeatureTransforms.hpp>

#include <cmath>

namespace CapabilityFront::FeatureTransforms {

double log1p(double x) {
    return std::log1p(x);
}

double clampedRatio(std::int64_t a, std::int64_t of) {
    if (of == 0) {
        return 0;
    }
    const double ratio = static_cast<double>(a) / static_cast<double>(of);
    // Negative ratios also end here: -3 of 4 gives 0, while 5 of 4 is capped to 1 below.
    if (!(ratio > 0)) {
        return 0;
    }
    return ratio > 1 ? 1 : ratio;
}

double perBucket(std::int64_t a, std::int64_t observed) {
    return observed == 0 ? 0 : static_cast<double>(a) / static_cast<double>(observed);
}

} // namespace CapabilityFront::FeatureTransforms
