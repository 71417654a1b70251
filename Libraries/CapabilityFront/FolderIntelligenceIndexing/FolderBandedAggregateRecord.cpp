#include <CapabilityFront/FolderIntelligenceIndexing/FolderBandedAggregateRecord.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <utility>

namespace CapabilityFront {

FolderBandedAggregateRecord::FolderBandedAggregateRecord(
    std::int64_t folderID, std::string path, std::string anchorPath, std::ptrdiff_t featureDepth, EventCounters last6h,
    EventCounters sixHoursToOneDay, EventCounters oneToThreeDays, EventCounters threeToSevenDays, EventCounters older,
    double activeDayFraction3d, double activeDayFraction7d, double peakToMeanRatio3d, double peakToMeanRatio7d,
    std::ptrdiff_t directFileCount, std::int64_t totalSizeBytes, ExtensionHistogram extensionHistogram,
    std::optional<std::int64_t> firstEventAt)
    : folderID_(folderID), path_(std::move(path)), anchorPath_(std::move(anchorPath)), featureDepth_(featureDepth),
      last6h_(std::move(last6h)), sixHoursToOneDay_(std::move(sixHoursToOneDay)),
      oneToThreeDays_(std::move(oneToThreeDays)), threeToSevenDays_(std::move(threeToSevenDays)),
      older_(std::move(older)), activeDayFraction3d_(activeDayFraction3d), activeDayFraction7d_(activeDayFraction7d),
      peakToMeanRatio3d_(peakToMeanRatio3d), peakToMeanRatio7d_(peakToMeanRatio7d), directFileCount_(directFileCount),
      totalSizeBytes_(totalSizeBytes), extensionHistogram_(std::move(extensionHistogram)),
      firstEventAt_(std::move(firstEventAt)) {}

bool operator==(const FolderBandedAggregateRecord& a, const FolderBandedAggregateRecord& b) {
    return a.folderID_ == b.folderID_ && Platform::Foundation::Unicode::equivalent(a.path_, b.path_) &&
           Platform::Foundation::Unicode::equivalent(a.anchorPath_, b.anchorPath_) &&
           a.featureDepth_ == b.featureDepth_ && a.last6h_ == b.last6h_ && a.sixHoursToOneDay_ == b.sixHoursToOneDay_ &&
           a.oneToThreeDays_ == b.oneToThreeDays_ && a.threeToSevenDays_ == b.threeToSevenDays_ &&
           a.older_ == b.older_ && a.activeDayFraction3d_ == b.activeDayFraction3d_ &&
           a.activeDayFraction7d_ == b.activeDayFraction7d_ && a.peakToMeanRatio3d_ == b.peakToMeanRatio3d_ &&
           a.peakToMeanRatio7d_ == b.peakToMeanRatio7d_ && a.directFileCount_ == b.directFileCount_ &&
           a.totalSizeBytes_ == b.totalSizeBytes_ && a.extensionHistogram_ == b.extensionHistogram_ &&
           a.firstEventAt_ == b.firstEventAt_;
}

} // namespace CapabilityFront
