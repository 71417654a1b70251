/*
 * Builds and compares OverviewFolder values. The constructor moves strings, optionals and
 * breakdowns into the object and copies the plain numbers and flags. Equality then covers the full
 * record, including the model output and the link to the parent, so it answers whether two records
 * say the same, not whether they describe the same folder.
 */
#include <FolderInsightServiceAPI/OverviewFolder.hpp>

#include <Platform/Foundation/ValueEquality.hpp>

#include <utility>

namespace FolderInsightServiceAPI {

// Takes the fields as they come and does not reconcile them: hasPrediction can be false while
// coldness or owner is set, and parentName can be given without a parentFolderID. Any such
// agreement is up to the caller. The initialisers follow the declaration order of the members,
// which is the order C++ runs them in whatever is written here.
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

// Compares all 16 fields and stops at the first difference, with folderID_ first so that records
// of different folders usually part at once. To find the same folder in two overviews, compare
// folderID() instead: a new activity date or a prediction gone stale already makes the records
// unequal. Extend the chain when a field is added.
bool operator==(const OverviewFolder& a, const OverviewFolder& b) {
    return Platform::Foundation::valuesEqual(a.folderID_, b.folderID_) &&
           Platform::Foundation::valuesEqual(a.displayName_, b.displayName_) &&
           Platform::Foundation::valuesEqual(a.parentName_, b.parentName_) &&
           Platform::Foundation::valuesEqual(a.totalSizeBytes_, b.totalSizeBytes_) &&
           Platform::Foundation::valuesEqual(a.fileCount_, b.fileCount_) &&
           Platform::Foundation::valuesEqual(a.fileTypes_, b.fileTypes_) &&
           Platform::Foundation::valuesEqual(a.oldestFileModifiedAt_, b.oldestFileModifiedAt_) &&
           Platform::Foundation::valuesEqual(a.newestFileModifiedAt_, b.newestFileModifiedAt_) &&
           Platform::Foundation::valuesEqual(a.lastActivityAt_, b.lastActivityAt_) &&
           Platform::Foundation::valuesEqual(a.activity_, b.activity_) &&
           Platform::Foundation::valuesEqual(a.hasPrediction_, b.hasPrediction_) &&
           Platform::Foundation::valuesEqual(a.coldness_, b.coldness_) &&
           Platform::Foundation::valuesEqual(a.archetypeName_, b.archetypeName_) &&
           Platform::Foundation::valuesEqual(a.owner_, b.owner_) &&
           Platform::Foundation::valuesEqual(a.isPredictionStale_, b.isPredictionStale_) &&
           Platform::Foundation::valuesEqual(a.parentFolderID_, b.parentFolderID_);
}

} // namespace FolderInsightServiceAPI
