#include <FolderInsightServiceAPI/OverviewParent.hpp>

#include <FolderInsightServiceAPI/RecordEquality.hpp>

#include <utility>

namespace FolderInsightServiceAPI {

OverviewParent::OverviewParent(std::string folderID, std::string displayName, std::string parentName,
                               std::ptrdiff_t childCount,
                               std::optional<Platform::Foundation::Date> ownNewestFileModifiedAt,
                               std::optional<Platform::Foundation::Date> ownLastActivityAt, std::int64_t ownEvents,
                               std::optional<std::string> parentFolderID)
    : folderID_(std::move(folderID)), displayName_(std::move(displayName)), parentName_(std::move(parentName)),
      childCount_(childCount), ownNewestFileModifiedAt_(std::move(ownNewestFileModifiedAt)),
      ownLastActivityAt_(std::move(ownLastActivityAt)), ownEvents_(ownEvents),
      parentFolderID_(std::move(parentFolderID)) {}

bool operator==(const OverviewParent& a, const OverviewParent& b) {
    return detail::same(a.folderID_, b.folderID_) && detail::same(a.displayName_, b.displayName_) &&
           detail::same(a.parentName_, b.parentName_) && detail::same(a.childCount_, b.childCount_) &&
           detail::same(a.ownNewestFileModifiedAt_, b.ownNewestFileModifiedAt_) &&
           detail::same(a.ownLastActivityAt_, b.ownLastActivityAt_) && detail::same(a.ownEvents_, b.ownEvents_) &&
           detail::same(a.parentFolderID_, b.parentFolderID_);
}

} // namespace FolderInsightServiceAPI
