#include <FolderInsightServiceAPI/FolderQuickLook.hpp>

#include <FolderInsightServiceAPI/RecordEquality.hpp>

#include <utility>

namespace FolderInsightServiceAPI {

FolderQuickLook::FolderQuickLook(std::string displayName, std::int64_t totalSizeBytes, std::ptrdiff_t fileCount,
                                 std::int64_t largestFileSizeBytes, FileTypeCounts fileTypes,
                                 std::optional<Platform::Foundation::Date> oldestFileModifiedAt,
                                 std::optional<Platform::Foundation::Date> newestFileModifiedAt,
                                 std::ptrdiff_t subfolderCount, bool isPartial)
    : displayName_(std::move(displayName)), totalSizeBytes_(totalSizeBytes), fileCount_(fileCount),
      largestFileSizeBytes_(largestFileSizeBytes), fileTypes_(std::move(fileTypes)),
      oldestFileModifiedAt_(std::move(oldestFileModifiedAt)), newestFileModifiedAt_(std::move(newestFileModifiedAt)),
      subfolderCount_(subfolderCount), isPartial_(isPartial) {}

bool operator==(const FolderQuickLook& a, const FolderQuickLook& b) {
    return detail::same(a.displayName_, b.displayName_) && detail::same(a.totalSizeBytes_, b.totalSizeBytes_) &&
           detail::same(a.fileCount_, b.fileCount_) && detail::same(a.largestFileSizeBytes_, b.largestFileSizeBytes_) &&
           detail::same(a.fileTypes_, b.fileTypes_) && detail::same(a.oldestFileModifiedAt_, b.oldestFileModifiedAt_) &&
           detail::same(a.newestFileModifiedAt_, b.newestFileModifiedAt_) &&
           detail::same(a.subfolderCount_, b.subfolderCount_) && detail::same(a.isPartial_, b.isPartial_);
}

} // namespace FolderInsightServiceAPI
