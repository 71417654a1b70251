/*
 * Reduces a folder's banded event record and its path to the numbers and flags of the folder half
 * of a pair. The event totals are built cumulatively from the recent bands outward, and the
 * lifetime total is then the denominator of both fractions, so it has to be set before them.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/features/FeatureTransforms.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/FolderAnchor.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/LineageFolderFeatures.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/StaticPathFeatures.hpp>

#include <algorithm>
#include <string>

namespace CapabilityFront {

LineageFolderFeatures::LineageFolderFeatures(const FolderBandedAggregateRecord& record, std::string_view featurePath)
    : anchorCategory(FolderAnchor::classify(featurePath).category), anchorDepth(record.featureDepth()),
      eventBurstiness(std::max(record.peakToMeanRatio3d(), record.peakToMeanRatio7d())),
      fileCount(record.directFileCount()), nDistinctExtensions(record.extensionHistogram().nonZeroBucketCount()),
      totalSizeBytes(record.totalSizeBytes()) {
    // The bands are tested from newest to oldest and the first one with events wins, so older
    // activity cannot hide recent activity.
    if (record.last6h().events > 0 || record.sixHoursToOneDay().events > 0) {
        daysSinceLastEvent = 0;
    } else if (record.oneToThreeDays().events > 0) {
        daysSinceLastEvent = 2;
    } else if (record.threeToSevenDays().events > 0) {
        daysSinceLastEvent = 5;
    }
    // With 3, 2, 4, 1 and 10 events from the newest band to the oldest, the three totals become 5,
    // 10 and 20.
    eventsLast24h = record.last6h().events + record.sixHoursToOneDay().events;
    eventsLast7d = eventsLast24h + record.oneToThreeDays().events + record.threeToSevenDays().events;
    eventsTotalLifetime = eventsLast7d + record.older().events;
    const EventCounters total = record.last6h() + record.sixHoursToOneDay() + record.oneToThreeDays() +
                                record.threeToSevenDays() + record.older();
    unlinkFraction = FeatureTransforms::clampedRatio(total.deletes, eventsTotalLifetime);
    writeFraction = FeatureTransforms::clampedRatio(total.writes, eventsTotalLifetime);
    const StaticPathFeatures path{std::string(featurePath)};
    isBundlePath = path.isBundlePath;
    isHiddenPath = path.isHiddenPath;
}

} // namespace CapabilityFront
