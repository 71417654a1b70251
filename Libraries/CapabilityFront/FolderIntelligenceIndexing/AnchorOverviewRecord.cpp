/*
 * Builds an anchor's overview entry by taking over its strings, histogram, totals and predictions,
 * and decides when two entries are equal. Equality covers every field, so a change in activity or
 * predictions alone makes two entries for the same anchor differ.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/AnchorOverviewRecord.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <utility>

namespace CapabilityFront {

// Parameters taken by value are moved into the members, so a caller that passes temporaries or
// moved values avoids copying the paths and the prediction list. The values are stored as they
// come, with no check that they fit together.
AnchorOverviewRecord::AnchorOverviewRecord(std::string anchorPath, bool isLeaf, std::int64_t representativeFolderID,
                                           std::string representativePath, std::int64_t totalSizeBytes,
                                           std::ptrdiff_t fileCount, ExtensionHistogram extensionHistogram,
                                           std::optional<Platform::Foundation::Date> oldestFileModifiedAt,
                                           std::optional<Platform::Foundation::Date> newestFileModifiedAt,
                                           std::optional<Platform::Foundation::Date> lastEventAt,
                                           ActivityTotals activity, std::vector<FolderPredictionRecord> predictions)
    : anchorPath_(std::move(anchorPath)), isLeaf_(isLeaf), representativeFolderID_(representativeFolderID),
      representativePath_(std::move(representativePath)), totalSizeBytes_(totalSizeBytes), fileCount_(fileCount),
      extensionHistogram_(std::move(extensionHistogram)), oldestFileModifiedAt_(std::move(oldestFileModifiedAt)),
      newestFileModifiedAt_(std::move(newestFileModifiedAt)), lastEventAt_(std::move(lastEventAt)),
      activity_(std::move(activity)), predictions_(std::move(predictions)) {}

bool operator==(const AnchorOverviewRecord& a, const AnchorOverviewRecord& b) {
    // Both paths go through Unicode::equivalent instead of the string's own ==, so a hash or sort
    // key for this type must agree with that comparison. Predictions compare element by element,
    // so the same ones in another order count as different.
    return Platform::Foundation::Unicode::equivalent(a.anchorPath_, b.anchorPath_) && a.isLeaf_ == b.isLeaf_ &&
           a.representativeFolderID_ == b.representativeFolderID_ &&
           Platform::Foundation::Unicode::equivalent(a.representativePath_, b.representativePath_) &&
           a.totalSizeBytes_ == b.totalSizeBytes_ && a.fileCount_ == b.fileCount_ &&
           a.extensionHistogram_ == b.extensionHistogram_ && a.oldestFileModifiedAt_ == b.oldestFileModifiedAt_ &&
           a.newestFileModifiedAt_ == b.newestFileModifiedAt_ && a.lastEventAt_ == b.lastEventAt_ &&
           a.activity_ == b.activity_ && a.predictions_ == b.predictions_;
}

} // namespace CapabilityFront
