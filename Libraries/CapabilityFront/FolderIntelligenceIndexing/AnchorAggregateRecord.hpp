/*
 * Carries the finished activity figures of one anchor as a plain value: the constructor takes
 * every figure, and the accessors hand them back without computing anything. No method changes a
 * figure, so newer history means building another record or assigning one over the old. The path,
 * counters and event mix are returned by const reference, so such a reference must not outlive the
 * record. AnchorFeatureInput pairs this record with the observed buckets and the tracking origin.
 */
#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/AnchorEventMix.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/EventCounters.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/AnchorClassification.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace CapabilityFront {

/// The banded history of one anchor (cold and archetype model input): bands summed over its folders, the
/// regularity figures averaged over all of them (inactive folders counting 0).
class AnchorAggregateRecord {
public:
    // The five counters share one type and so do the four doubles, so the compiler accepts them in
    // any order. Pass the bands from newest to oldest, then both fractions, then both ratios, with
    // 3d before 7d in each pair.
    AnchorAggregateRecord(std::string anchorPath, AnchorCategory category, std::ptrdiff_t anchorDepth,
                          std::ptrdiff_t folderCount, EventCounters last6h, EventCounters sixHoursToOneDay,
                          EventCounters oneToThreeDays, EventCounters threeToSevenDays, EventCounters older,
                          double activeDayFraction3d, double activeDayFraction7d, double peakToMeanRatio3d,
                          double peakToMeanRatio7d, std::int64_t fileCount, std::int64_t totalSizeBytes,
                          std::optional<std::int64_t> firstEventAt, AnchorEventMix eventMix);

    [[nodiscard]] const std::string& anchorPath() const { return anchorPath_; }
    [[nodiscard]] AnchorCategory category() const { return category_; }
    /// The smallest feature depth among the anchor's folders.
    [[nodiscard]] std::ptrdiff_t anchorDepth() const { return anchorDepth_; }
    [[nodiscard]] std::ptrdiff_t folderCount() const { return folderCount_; }
    // Each band covers its own stretch of time, so a cumulative figure comes from adding bands
    // with the operator+ of EventCounters: 4 events here and 6 in the next band make 10.
    [[nodiscard]] const EventCounters& last6h() const { return last6h_; }
    [[nodiscard]] const EventCounters& sixHoursToOneDay() const { return sixHoursToOneDay_; }
    [[nodiscard]] const EventCounters& oneToThreeDays() const { return oneToThreeDays_; }
    [[nodiscard]] const EventCounters& threeToSevenDays() const { return threeToSevenDays_; }
    [[nodiscard]] const EventCounters& older() const { return older_; }
    // Inactive folders pull the average down: with four folders, one at 0.8 and three inactive,
    // the value is 0.2.
    [[nodiscard]] double activeDayFraction3d() const { return activeDayFraction3d_; }
    [[nodiscard]] double activeDayFraction7d() const { return activeDayFraction7d_; }
    [[nodiscard]] double peakToMeanRatio3d() const { return peakToMeanRatio3d_; }
    [[nodiscard]] double peakToMeanRatio7d() const { return peakToMeanRatio7d_; }
    [[nodiscard]] std::int64_t fileCount() const { return fileCount_; }
    /// The logical size, summed.
    [[nodiscard]] std::int64_t totalSizeBytes() const { return totalSizeBytes_; }
    // Absent differs from a present 0, so test it before reading.
    [[nodiscard]] const std::optional<std::int64_t>& firstEventAt() const { return firstEventAt_; }
    [[nodiscard]] const AnchorEventMix& eventMix() const { return eventMix_; }

    friend bool operator==(const AnchorAggregateRecord& a, const AnchorAggregateRecord& b);

private:
    std::string anchorPath_;
    AnchorCategory category_;
    std::ptrdiff_t anchorDepth_;
    std::ptrdiff_t folderCount_;
    EventCounters last6h_;
    EventCounters sixHoursToOneDay_;
    EventCounters oneToThreeDays_;
    EventCounters threeToSevenDays_;
    EventCounters older_;
    double activeDayFraction3d_;
    double activeDayFraction7d_;
    double peakToMeanRatio3d_;
    double peakToMeanRatio7d_;
    std::int64_t fileCount_;
    std::int64_t totalSizeBytes_;
    std::optional<std::int64_t> firstEventAt_;
    AnchorEventMix eventMix_;
};

} // namespace CapabilityFront
