#include <FolderInsightServiceAPI/FolderChildren.hpp>

#include <FolderInsightServiceAPI/RecordEquality.hpp>

#include <utility>

namespace FolderInsightServiceAPI {

FolderChildren::FolderChildren(std::vector<ChildFolder> folders, std::ptrdiff_t otherCount, std::int64_t otherSizeBytes,
                               std::ptrdiff_t directFileCount, std::int64_t directSizeBytes)
    : folders_(std::move(folders)), otherCount_(otherCount), otherSizeBytes_(otherSizeBytes),
      directFileCount_(directFileCount), directSizeBytes_(directSizeBytes) {}

bool operator==(const FolderChildren& a, const FolderChildren& b) {
    return detail::same(a.folders_, b.folders_) && detail::same(a.otherCount_, b.otherCount_) &&
           detail::same(a.otherSizeBytes_, b.otherSizeBytes_) && detail::same(a.directFileCount_, b.directFileCount_) &&
           detail::same(a.directSizeBytes_, b.directSizeBytes_);
}

} // namespace FolderInsightServiceAPI
