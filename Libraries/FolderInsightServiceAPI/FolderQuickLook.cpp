/*
 * Builds and compares FolderQuickLook values. The constructor stores its arguments as given, and
 * equality covers each stored field, so two looks match only if they report the same contents and
 * the same completeness.
 */
#include <FolderInsightServiceAPI/FolderQuickLook.hpp>

#include <Platform/Foundation/ValueEquality.hpp>

#include <utility>

namespace FolderInsightServiceAPI {

// Does no checking: a negative count or an oldest date later than the newest would be stored
// unchanged, so the caller must pass consistent values. Members are initialised in the order the
// class declares them, so keep this list in that order when adding one.
FolderQuickLook::FolderQuickLook(std::string displayName, std::int64_t totalSizeBytes, std::ptrdiff_t fileCount,
                                 std::int64_t largestFileSizeBytes, FileTypeCounts fileTypes,
                                 std::optional<Platform::Foundation::Date> oldestFileModifiedAt,
                                 std::optional<Platform::Foundation::Date> newestFileModifiedAt,
                                 std::ptrdiff_t subfolderCount, bool isPartial)
    : displayName_(std::move(displayName)), totalSizeBytes_(totalSizeBytes), fileCount_(fileCount),
      largestFileSizeBytes_(largestFileSizeBytes), fileTypes_(std::move(fileTypes)),
      oldestFileModifiedAt_(std::move(oldestFileModifiedAt)), newestFileModifiedAt_(std::move(newestFileModifiedAt)),
      subfolderCount_(subfolderCount), isPartial_(isPartial) {}

// isPartial_ takes part, which keeps a cut-short look apart from a complete one with the same
// numbers. A new field has to be added here by hand.
bool operator==(const FolderQuickLook& a, const FolderQuickLook& b) {
    return Platform::Foundation::valuesEqual(a.displayName_, b.displayName_) &&
           Platform::Foundation::valuesEqual(a.totalSizeBytes_, b.totalSizeBytes_) &&
           Platform::Foundation::valuesEqual(a.fileCount_, b.fileCount_) &&
           Platform::Foundation::valuesEqual(a.largestFileSizeBytes_, b.largestFileSizeBytes_) &&
           Platform::Foundation::valuesEqual(a.fileTypes_, b.fileTypes_) &&
           Platform::Foundation::valuesEqual(a.oldestFileModifiedAt_, b.oldestFileModifiedAt_) &&
           Platform::Foundation::valuesEqual(a.newestFileModifiedAt_, b.newestFileModifiedAt_) &&
           Platform::Foundation::valuesEqual(a.subfolderCount_, b.subfolderCount_) &&
           Platform::Foundation::valuesEqual(a.isPartial_, b.isPartial_);
}

} // namespace FolderInsightServiceAPI
