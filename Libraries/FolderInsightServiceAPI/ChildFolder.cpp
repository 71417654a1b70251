#include <FolderInsightServiceAPI/ChildFolder.hpp>

#include <FolderInsightServiceAPI/RecordEquality.hpp>

#include <utility>

namespace FolderInsightServiceAPI {

ChildFolder::ChildFolder(std::optional<std::string> folderID, std::string name, std::int64_t sizeBytes,
                         std::ptrdiff_t fileCount, std::optional<std::string> parentName)
    : folderID_(std::move(folderID)), name_(std::move(name)), sizeBytes_(sizeBytes), fileCount_(fileCount),
      parentName_(std::move(parentName)) {}

bool operator==(const ChildFolder& a, const ChildFolder& b) {
    return detail::same(a.folderID_, b.folderID_) && detail::same(a.name_, b.name_) &&
           detail::same(a.sizeBytes_, b.sizeBytes_) && detail::same(a.fileCount_, b.fileCount_) &&
           detail::same(a.parentName_, b.parentName_);
}

} // namespace FolderInsightServiceAPI
