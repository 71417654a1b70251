/*
 * Assembles the answer about a folder's subtree from figures worked out beforehand, and compares
 * two such answers in full. The comparison reaches into the nested parts and child summaries
 * through their own operators, so how those treat paths also decides whether two summaries are
 * equal.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/AnchorSummary.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <utility>

namespace CapabilityFront {

// Nothing is sorted, trimmed or checked here, so the caller must deliver the parts and children in
// their documented order, at most five parts, and a largest file no bigger than the total. The two
// folder counts differ only by the root's own row: a root with a row and three rows below gives 4
// and 3, while a root without a row gives 3 and 3.
AnchorSummary::AnchorSummary(std::string anchorPath, std::int64_t representativeFolderID,
                             std::string representativePath, std::ptrdiff_t folderCount, std::ptrdiff_t subfolderCount,
                             std::int64_t totalSizeBytes, std::ptrdiff_t fileCount, std::int64_t largestFileSizeBytes,
                             ExtensionHistogram extensionHistogram,
                             std::optional<std::map<ExtensionBucket, std::int64_t>> extensionBytes,
                             std::optional<Platform::Foundation::Date> oldestFileModifiedAt,
                             std::optional<Platform::Foundation::Date> newestFileModifiedAt,
                             std::ptrdiff_t directFileCount, std::int64_t directSizeBytes,
                             std::optional<Platform::Foundation::Date> firstEventAt,
                             std::optional<Platform::Foundation::Date> lastEventAt,
                             std::vector<AnchorPart> largestParts,
                             std::optional<std::vector<ChildFolderSummary>> children)
    : anchorPath_(std::move(anchorPath)), representativeFolderID_(representativeFolderID),
      representativePath_(std::move(representativePath)), folderCount_(folderCount), subfolderCount_(subfolderCount),
      totalSizeBytes_(totalSizeBytes), fileCount_(fileCount), largestFileSizeBytes_(largestFileSizeBytes),
      extensionHistogram_(std::move(extensionHistogram)), extensionBytes_(std::move(extensionBytes)),
      oldestFileModifiedAt_(std::move(oldestFileModifiedAt)), newestFileModifiedAt_(std::move(newestFileModifiedAt)),
      directFileCount_(directFileCount), directSizeBytes_(directSizeBytes), firstEventAt_(std::move(firstEventAt)),
      lastEventAt_(std::move(lastEventAt)), largestParts_(std::move(largestParts)), children_(std::move(children)) {}

bool operator==(const AnchorSummary& a, const AnchorSummary& b) {
    // Absent and empty are different for the optional members: children not asked for do not equal
    // an empty list, and missing byte figures do not equal an empty map. Within the byte map, a
    // bucket present with 0 also differs from a bucket left out. Parts and children are compared
    // in order, so ties must be broken the same way on both sides.
    return Platform::Foundation::Unicode::equivalent(a.anchorPath_, b.anchorPath_) &&
           a.representativeFolderID_ == b.representativeFolderID_ &&
           Platform::Foundation::Unicode::equivalent(a.representativePath_, b.representativePath_) &&
           a.folderCount_ == b.folderCount_ && a.subfolderCount_ == b.subfolderCount_ &&
           a.totalSizeBytes_ == b.totalSizeBytes_ && a.fileCount_ == b.fileCount_ &&
           a.largestFileSizeBytes_ == b.largestFileSizeBytes_ && a.extensionHistogram_ == b.extensionHistogram_ &&
           a.extensionBytes_ == b.extensionBytes_ && a.oldestFileModifiedAt_ == b.oldestFileModifiedAt_ &&
           a.newestFileModifiedAt_ == b.newestFileModifiedAt_ && a.directFileCount_ == b.directFileCount_ &&
           a.directSizeBytes_ == b.directSizeBytes_ && a.firstEventAt_ == b.firstEventAt_ &&
           a.lastEventAt_ == b.lastEventAt_ && a.largestParts_ == b.largestParts_ && a.children_ == b.children_;
}

} // namespace CapabilityFront
