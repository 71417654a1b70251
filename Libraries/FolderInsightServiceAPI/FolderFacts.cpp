#include <FolderInsightServiceAPI/FolderFacts.hpp>

#include <FolderInsightServiceAPI/RecordEquality.hpp>

#include <utility>

namespace FolderInsightServiceAPI {

FolderFacts::FolderFacts(std::string folderID, std::string displayName, std::int64_t totalSizeBytes,
                         std::ptrdiff_t fileCount, std::int64_t largestFileSizeBytes,
                         std::vector<ActivityWindow> activity, std::optional<Platform::Foundation::Date> lastActivityAt,
                         std::optional<Platform::Foundation::Date> observedSince, bool hasPrediction,
                         std::optional<double> coldness, std::optional<std::string> archetypeName,
                         std::optional<FolderPrediction::Owner> owner, bool isPredictionStale, FileTypeCounts fileTypes,
                         std::optional<FileTypeBytes> fileTypeBytes,
                         std::optional<Platform::Foundation::Date> oldestFileModifiedAt,
                         std::optional<Platform::Foundation::Date> newestFileModifiedAt, std::ptrdiff_t subfolderCount,
                         std::vector<FolderPart> largestParts, std::optional<FolderChildren> children)
    : folderID_(std::move(folderID)), displayName_(std::move(displayName)), totalSizeBytes_(totalSizeBytes),
      fileCount_(fileCount), largestFileSizeBytes_(largestFileSizeBytes), activity_(std::move(activity)),
      lastActivityAt_(std::move(lastActivityAt)), observedSince_(std::move(observedSince)),
      hasPrediction_(hasPrediction), coldness_(std::move(coldness)), archetypeName_(std::move(archetypeName)),
      owner_(std::move(owner)), isPredictionStale_(isPredictionStale), fileTypes_(std::move(fileTypes)),
      fileTypeBytes_(std::move(fileTypeBytes)), oldestFileModifiedAt_(std::move(oldestFileModifiedAt)),
      newestFileModifiedAt_(std::move(newestFileModifiedAt)), subfolderCount_(subfolderCount),
      largestParts_(std::move(largestParts)), children_(std::move(children)) {}

bool operator==(const FolderFacts& a, const FolderFacts& b) {
    return detail::same(a.folderID_, b.folderID_) && detail::same(a.displayName_, b.displayName_) &&
           detail::same(a.totalSizeBytes_, b.totalSizeBytes_) && detail::same(a.fileCount_, b.fileCount_) &&
           detail::same(a.largestFileSizeBytes_, b.largestFileSizeBytes_) && detail::same(a.activity_, b.activity_) &&
           detail::same(a.lastActivityAt_, b.lastActivityAt_) && detail::same(a.observedSince_, b.observedSince_) &&
           detail::same(a.hasPrediction_, b.hasPrediction_) && detail::same(a.coldness_, b.coldness_) &&
           detail::same(a.archetypeName_, b.archetypeName_) && detail::same(a.owner_, b.owner_) &&
           detail::same(a.isPredictionStale_, b.isPredictionStale_) && detail::same(a.fileTypes_, b.fileTypes_) &&
           detail::same(a.fileTypeBytes_, b.fileTypeBytes_) &&
           detail::same(a.oldestFileModifiedAt_, b.oldestFileModifiedAt_) &&
           detail::same(a.newestFileModifiedAt_, b.newestFileModifiedAt_) &&
           detail::same(a.subfolderCount_, b.subfolderCount_) && detail::same(a.largestParts_, b.largestParts_) &&
           detail::same(a.children_, b.children_);
}

} // namespace FolderInsightServiceAPI
