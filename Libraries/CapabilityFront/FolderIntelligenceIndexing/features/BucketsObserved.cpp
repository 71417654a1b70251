/*
 * Derives the bucket count of the open-ended oldest band from the tracking origin; the other bands
 * keep their fixed defaults.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/features/BucketsObserved.hpp>

namespace CapabilityFront {

BucketsObserved::BucketsObserved(Platform::Foundation::Date now,
                                 std::optional<Platform::Foundation::Date> trackingOrigin) {
    if (!trackingOrigin) {
        return;
    }
    // Whole seconds, the fractions dropped, as bucket epochs are.
    const auto nowSeconds = static_cast<std::int64_t>(now.timeIntervalSince1970());
    const auto originSeconds = static_cast<std::int64_t>(trackingOrigin->timeIntervalSince1970());
    // An origin 10 days back leaves 864000 - 604800 = 259200 seconds, which is 12 buckets of
    // 21600.
    const std::int64_t span = nowSeconds - originSeconds - 604800;
    older = span < 0 ? 0 : span / 21600;
}

} // namespace CapabilityFront
