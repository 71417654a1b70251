#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/EventCounters.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/ExtensionHistogram.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace CapabilityFront {

/// The banded history of one folder (lineage model input). Bands go by the age of a bucket (now minus its
/// event time); buckets after now count in none, `older` adds the folded lifetime counters.
class FolderBandedAggregateRecord {
public:
    FolderBandedAggregateRecord(std::int64_t folderID, std::string path, std::string anchorPath,
                                std::ptrdiff_t featureDepth, EventCounters last6h, EventCounters sixHoursToOneDay,
                                EventCounters oneToThreeDays, EventCounters threeToSevenDays, EventCounters older,
                                double activeDayFraction3d, double activeDayFraction7d, double peakToMeanRatio3d,
                                double peakToMeanRatio7d, std::ptrdiff_t directFileCount, std::int64_t totalSizeBytes,
                                ExtensionHistogram extensionHistogram, std::optional<std::int64_t> firstEventAt);

    [[nodiscard]] std::int64_t folderID() const { return folderID_; }
    [[nodiscard]] const std::string& path() const { return path_; }
    [[nodiscard]] const std::string& anchorPath() const { return anchorPath_; }
    /// Non-empty components of the path in canonical home form (the leading "~" counts as one).
    [[nodiscard]] std::ptrdiff_t featureDepth() const { return featureDepth_; }
    /// Buckets under 21600 s old.
    [[nodiscard]] const EventCounters& last6h() const { return last6h_; }
    /// 21600 s up to under 86400 s.
    [[nodiscard]] const EventCounters& sixHoursToOneDay() const { return sixHoursToOneDay_; }
    /// 86400 s up to under 259200 s.
    [[nodiscard]] const EventCounters& oneToThreeDays() const { return oneToThreeDays_; }
    /// 259200 s up to under 604800 s.
    [[nodiscard]] const EventCounters& threeToSevenDays() const { return threeToSevenDays_; }
    /// 604800 s or more, plus the folded lifetime counters.
    [[nodiscard]] const EventCounters& older() const { return older_; }
    /// Distinct UTC days among the active buckets under 259200 s old, over 3.0, at most 1.0.
    [[nodiscard]] double activeDayFraction3d() const { return activeDayFraction3d_; }
    /// The same under 604800 s, over 7.0.
    [[nodiscard]] double activeDayFraction7d() const { return activeDayFraction7d_; }
    /// Largest events over mean events of those buckets; 0.0 without any or a mean below 1e-9.
    [[nodiscard]] double peakToMeanRatio3d() const { return peakToMeanRatio3d_; }
    [[nodiscard]] double peakToMeanRatio7d() const { return peakToMeanRatio7d_; }
    [[nodiscard]] std::ptrdiff_t directFileCount() const { return directFileCount_; }
    /// The logical size, not the user-facing one.
    [[nodiscard]] std::int64_t totalSizeBytes() const { return totalSizeBytes_; }
    [[nodiscard]] const ExtensionHistogram& extensionHistogram() const { return extensionHistogram_; }
    [[nodiscard]] const std::optional<std::int64_t>& firstEventAt() const { return firstEventAt_; }

    friend bool operator==(const FolderBandedAggregateRecord& a, const FolderBandedAggregateRecord& b);

private:
    std::int64_t folderID_;
    std::string path_;
    std::string anchorPath_;
    std::ptrdiff_t featureDepth_;
    EventCounters last6h_;
    EventCounters sixHoursToOneDay_;
    EventCounters oneToThreeDays_;
    EventCounters threeToSevenDays_;
    EventCounters older_;
    double activeDayFraction3d_;
    double activeDayFraction7d_;
    double peakToMeanRatio3d_;
    double peakToMeanRatio7d_;
    std::ptrdiff_t directFileCount_;
    std::int64_t totalSizeBytes_;
    ExtensionHistogram extensionHistogram_;
    std::optional<std::int64_t> firstEventAt_;
};

} // namespace CapabilityFront
