#include <CapabilityFront/FolderIntelligenceIndexing/AnchorAggregateRecord.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <utility>

namespace CapabilityFront {

AnchorAggregateRecord::AnchorAggregateRecord(
    std::string anchorPath, AnchorCategory category, std::ptrdiff_t anchorDepth, std::ptrdiff_t folderCount,
    EventCounters last6h, EventCounters sixHoursToOneDay, EventCounters oneToThreeDays, EventCounters threeToSevenDays,
    EventCounters older, double activeDayFraction3d, double activeDayFraction7d, double peakToMeanRatio3d,
    double peakToMeanRatio7d, std::int64_t fileCount, std::int64_t totalSizeBytes,
    std::optional<std::int64_t> firstEventAt, AnchorEventMix eventMix)
    : anchorPath_(std::move(anchorPath)), category_(category), anchorDepth_(anchorDepth), folderCount_(folderCount),
      last6h_(std::move(last6h)), sixHoursToOneDay_(std::move(sixHoursToOneDay)),
      oneToThreeDays_(std::move(oneToThreeDays)), threeToSevenDays_(std::move(threeToSevenDays)),
      older_(std::move(older)), activeDayFraction3d_(activeDayFraction3d), activeDayFraction7d_(activeDayFraction7d),
      peakToMeanRatio3d_(peakToMeanRatio3d), peakToMeanRatio7d_(peakToMeanRatio7d), fileCount_(fileCount),
      totalSizeBytes_(totalSizeBytes), firstEventAt_(std::move(firstEventAt)), eventMix_(std::move(eventMix)) {}

bool operator==(const AnchorAggregateRecord& a, const AnchorAggregateRecord& b) {
    return Platform::Foundation::Unicode::equivalent(a.anchorPath_, b.anchorPath_) && a.category_ == b.category_ &&
           a.anchorDepth_ == b.anchorDepth_ && a.folderCount_ == b.folderCount_ && a.last6h_ == b.last6h_ &&
           a.sixHoursToOneDay_ == b.sixHoursToOneDay_ && a.oneToThreeDays_ == b.oneToThreeDays_ &&
           a.threeToSevenDays_ == b.threeToSevenDays_ && a.older_ == b.older_ &&
           a.activeDayFraction3d_ == b.activeDayFraction3d_ && a.activeDayFraction7d_ == b.activeDayFraction7d_ &&
           a.peakToMeanRatio3d_ == b.peakToMeanRatio3d_ && a.peakToMeanRatio7d_ == b.peakToMeanRatio7d_ &&
           a.fileCount_ == b.fileCount_ && a.totalSizeBytes_ == b.totalSizeBytes_ &&
           a.firstEventAt_ == b.firstEventAt_ && a.eventMix_ == b.eventMix_;
}

} // namespace CapabilityFront
