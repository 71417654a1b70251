/*
 * Assembles the full description of a folder that the index covers and decides when two
 * descriptions are equal. The constructor only moves its arguments into the fields; it derives
 * nothing and checks no field against another, so consistency is up to whoever builds the record.
 * Equality then covers sizes, activity, prediction, file types and children alike.
 */
#include <FolderInsightServiceAPI/FolderFacts.hpp>

#include <Platform/Foundation/ValueEquality.hpp>

#include <utility>

namespace FolderInsightServiceAPI {

// Several neighbours share a type and can be swapped without an error from the compiler:
// lastActivityAt with observedSince, and oldestFileModifiedAt with newestFileModifiedAt. The sizes
// and the file count are all integers and convert silently as well. hasPrediction is stored on its
// own and is not worked out from coldness, archetypeName or owner, so the caller has to set them
// to agree. Arguments taken by value are moved from in the initialiser list and must not be read
// after it.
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
    // Every constructor argument has its line here, so a new field needs one too, or records that
    // differ only there would count as equal. The chain ends at the first difference: records with
    // different folder IDs never reach the activity windows, the largest parts or the children.
    // Two snapshots of the same folder are unequal as soon as one detail, such as
    // isPredictionStale, has changed.
    return Platform::Foundation::valuesEqual(a.folderID_, b.folderID_) &&
           Platform::Foundation::valuesEqual(a.displayName_, b.displayName_) &&
           Platform::Foundation::valuesEqual(a.totalSizeBytes_, b.totalSizeBytes_) &&
           Platform::Foundation::valuesEqual(a.fileCount_, b.fileCount_) &&
           Platform::Foundation::valuesEqual(a.largestFileSizeBytes_, b.largestFileSizeBytes_) &&
           Platform::Foundation::valuesEqual(a.activity_, b.activity_) &&
           Platform::Foundation::valuesEqual(a.lastActivityAt_, b.lastActivityAt_) &&
           Platform::Foundation::valuesEqual(a.observedSince_, b.observedSince_) &&
           Platform::Foundation::valuesEqual(a.hasPrediction_, b.hasPrediction_) &&
           Platform::Foundation::valuesEqual(a.coldness_, b.coldness_) &&
           Platform::Foundation::valuesEqual(a.archetypeName_, b.archetypeName_) &&
           Platform::Foundation::valuesEqual(a.owner_, b.owner_) &&
           Platform::Foundation::valuesEqual(a.isPredictionStale_, b.isPredictionStale_) &&
           Platform::Foundation::valuesEqual(a.fileTypes_, b.fileTypes_) &&
           Platform::Foundation::valuesEqual(a.fileTypeBytes_, b.fileTypeBytes_) &&
           Platform::Foundation::valuesEqual(a.oldestFileModifiedAt_, b.oldestFileModifiedAt_) &&
           Platform::Foundation::valuesEqual(a.newestFileModifiedAt_, b.newestFileModifiedAt_) &&
           Platform::Foundation::valuesEqual(a.subfolderCount_, b.subfolderCount_) &&
           Platform::Foundation::valuesEqual(a.largestParts_, b.largestParts_) &&
           Platform::Foundation::valuesEqual(a.children_, b.children_);
}

} // namespace FolderInsightServiceAPI
