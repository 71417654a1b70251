#include <FolderInsightServiceAPI/OverviewFolder.hpp>

#include <FolderInsightServiceAPI/RecordEquality.hpp>

#include <utility>

namespace FolderInsightServiceAPI {

OverviewFolder::OverviewFolder(std::string folderID, std::string displayName, std::string parentName,
                               std::int64_t totalSizeBytes, std::ptrdiff_t fileCount, FileTypeCounts fileTypes,
                               std::optional<Platform::Foundation::Date> oldestFileModifiedAt,
                               std::optional<Platform::Foundation::Date> newestFileModifiedAt,
                               std::optional<Platform::Foundation::Date> lastActivityAt, ActivityWindow activity,
                               bool hasPrediction, std::optional<double> coldness,
                               std::optional<std::string> archetypeName, std::optional<FolderPrediction::Owner> owner,
                               bool isPredictionStale, std::optional<std::string> parentFolderID)
    : folderID_(std::move(folderID)), displayName_(std::move(displayName)), parentName_(std::move(parentName)),
      totalSizeBytes_(totalSizeBytes), fileCount_(fileCount), fileTypes_(std::move(fileTypes)),
      oldestFileModifiedAt_(std::move(oldestFileModifiedAt)), newestFileModifiedAt_(std::move(newestFileModifiedAt)),
      lastActivityAt_(std::move(lastActivityAt)), activity_(std::move(activity)), hasPrediction_(hasPrediction),
      coldness_(std::move(coldness)), archetypeName_(std::move(archetypeName)), owner_(std::move(owner)),
      isPredictionStale_(isPredictionStale), parentFolderID_(std::move(parentFolderID)) {}

bool operator==(const OverviewFolder& a, const OverviewFolder& b) {
    return detail::same(a.folderID_, b.folderID_) && detail::same(a.displayName_, b.displayName_) &&
           detail::same(a.parentName_, b.parentName_) && detail::same(a.totalSizeBytes_, b.totalSizeBytes_) &&
           detail::same(a.fileCount_, b.fileCount_) && detail::same(a.fileTypes_, b.fileTypes_) &&
           detail::same(a.oldestFileModifiedAt_, b.oldestFileModifiedAt_) &&
           detail::same(a.newestFileModifiedAt_, b.newestFileModifiedAt_) &&
           detail::same(a.lastActivityAt_, b.lastActivityAt_) && detail::same(a.activity_, b.activity_) &&
           detail::same(a.hasPrediction_, b.hasPrediction_) && detail::same(a.coldness_, b.coldness_) &&
           detail::same(a.archetypeName_, b.archetypeName_) && detail::same(a.owner_, b.owner_) &&
           detail::same(a.isPredictionStale_, b.isPredictionStale_) &&
           detail::same(a.parentFolderID_, b.parentFolderID_);
}

} // namespace FolderInsightServiceAPI
