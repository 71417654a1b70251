/*
 * Describes one anchor for display across the whole index, joining what its files look like (size,
 * count, extensions, dates) with what happened in it (last event, activity) and what was predicted
 * for it. All of it is fixed at construction and read through accessors that compute nothing.
 * Larger members come back as const references that live only as long as the record, so copy them,
 * or the record, to keep them longer.
 */
#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/ActivityTotals.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/ExtensionHistogram.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/FolderPredictionRecord.hpp>

#include <Platform/Foundation/Date.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace CapabilityFront {

/// One anchor of the overview of the whole index. Sizes are user-facing sizes.
class AnchorOverviewRecord {
public:
    // The three dates share one optional type, so swapping them still compiles: the order is
    // oldest file, newest file, last event. The leaf flag and the predictions are passed
    // separately, and the caller must keep predictions empty when isLeaf is false.
    AnchorOverviewRecord(std::string anchorPath, bool isLeaf, std::int64_t representativeFolderID,
                         std::string representativePath, std::int64_t totalSizeBytes, std::ptrdiff_t fileCount,
                         ExtensionHistogram extensionHistogram,
                         std::optional<Platform::Foundation::Date> oldestFileModifiedAt,
                         std::optional<Platform::Foundation::Date> newestFileModifiedAt,
                         std::optional<Platform::Foundation::Date> lastEventAt, ActivityTotals activity,
                         std::vector<FolderPredictionRecord> predictions);

    [[nodiscard]] const std::string& anchorPath() const { return anchorPath_; }
    /// No other anchor lies below this one.
    [[nodiscard]] bool isLeaf() const { return isLeaf_; }
    /// The anchor's folder whose path sorts first.
    [[nodiscard]] std::int64_t representativeFolderID() const { return representativeFolderID_; }
    [[nodiscard]] const std::string& representativePath() const { return representativePath_; }
    [[nodiscard]] std::int64_t totalSizeBytes() const { return totalSizeBytes_; }
    [[nodiscard]] std::ptrdiff_t fileCount() const { return fileCount_; }
    [[nodiscard]] const ExtensionHistogram& extensionHistogram() const { return extensionHistogram_; }
    // Absent means there is no date to give; test it before dereferencing, as with the other two
    // dates.
    [[nodiscard]] const std::optional<Platform::Foundation::Date>& oldestFileModifiedAt() const {
        return oldestFileModifiedAt_;
    }
    [[nodiscard]] const std::optional<Platform::Foundation::Date>& newestFileModifiedAt() const {
        return newestFileModifiedAt_;
    }
    // A separate figure from the activity totals, which cover only the overview's window, so zero
    // totals do not imply that this is absent.
    [[nodiscard]] const std::optional<Platform::Foundation::Date>& lastEventAt() const { return lastEventAt_; }
    /// The anchor folders' buckets in the overview's window; zeros without any.
    [[nodiscard]] const ActivityTotals& activity() const { return activity_; }
    /// A leaf anchor's representative folder's predictions by model id; empty for other anchors.
    [[nodiscard]] const std::vector<FolderPredictionRecord>& predictions() const { return predictions_; }

    // A friend because it reads the private fields directly; a field added to the class must also
    // be added to its comparison, or differences in it go unnoticed.
    friend bool operator==(const AnchorOverviewRecord& a, const AnchorOverviewRecord& b);

private:
    std::string anchorPath_;
    bool isLeaf_;
    std::int64_t representativeFolderID_;
    std::string representativePath_;
    std::int64_t totalSizeBytes_;
    std::ptrdiff_t fileCount_;
    ExtensionHistogram extensionHistogram_;
    std::optional<Platform::Foundation::Date> oldestFileModifiedAt_;
    std::optional<Platform::Foundation::Date> newestFileModifiedAt_;
    std::optional<Platform::Foundation::Date> lastEventAt_;
    ActivityTotals activity_;
    std::vector<FolderPredictionRecord> predictions_;
};

} // namespace CapabilityFront
