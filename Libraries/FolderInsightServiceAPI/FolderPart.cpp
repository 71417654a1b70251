#include <FolderInsightServiceAPI/FolderPart.hpp>

#include <FolderInsightServiceAPI/RecordEquality.hpp>

#include <utility>

namespace FolderInsightServiceAPI {

FolderPart::FolderPart(std::string folderID, std::string name, std::int64_t sizeBytes,
                       std::optional<std::string> parentName)
    : folderID_(std::move(folderID)), name_(std::move(name)), sizeBytes_(sizeBytes),
      parentName_(std::move(parentName)) {}

bool operator==(const FolderPart& a, const FolderPart& b) {
    return detail::same(a.folderID_, b.folderID_) && detail::same(a.name_, b.name_) &&
           detail::same(a.sizeBytes_, b.sizeBytes_) && detail::same(a.parentName_, b.parentName_);
}

} // namespace FolderInsightServiceAPI
