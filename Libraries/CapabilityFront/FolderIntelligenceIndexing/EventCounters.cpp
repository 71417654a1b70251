#include <CapabilityFront/FolderIntelligenceIndexing/EventCounters.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace CapabilityFront {

std::int64_t eventBucketEpoch(Platform::Foundation::Date moment) {
    const double seconds = std::trunc(moment.timeIntervalSince1970());
    // Clamped so that a non-finite or far-off date cannot overflow the conversion.
    constexpr double limit = 9.2e18;
    const auto whole = std::isnan(seconds) ? 0 : static_cast<std::int64_t>(std::clamp(seconds, -limit, limit));
    return whole / eventBucketSeconds * eventBucketSeconds;
}

} // namespace CapabilityFront
