/*
 * Builds and compares the record of one child folder; the strings are taken by value and moved
 * into place.
 */
#include <FolderInsightServiceAPI/ChildFolder.hpp>

#include <Platform/Foundation/ValueEquality.hpp>

#include <utility>

namespace FolderInsightServiceAPI {

// The two optional strings are independent, and neither is checked against the name. A child
// without an ID is ChildFolder(std::nullopt, "src", 2048, 3, std::nullopt).
ChildFolder::ChildFolder(std::optional<std::string> folderID, std::string name, std::int64_t sizeBytes,
                         std::ptrdiff_t fileCount, std::optional<std::string> parentName)
    : folderID_(std::move(folderID)), name_(std::move(name)), sizeBytes_(sizeBytes), fileCount_(fileCount),
      parentName_(std::move(parentName)) {}

bool operator==(const ChildFolder& a, const ChildFolder& b) {
    // Both optionals take part, so a child that differs only in its parent name is a different
    // value.
    return Platform::Foundation::valuesEqual(a.folderID_, b.folderID_) &&
           Platform::Foundation::valuesEqual(a.name_, b.name_) &&
           Platform::Foundation::valuesEqual(a.sizeBytes_, b.sizeBytes_) &&
           Platform::Foundation::valuesEqual(a.fileCount_, b.fileCount_) &&
           Platform::Foundation::valuesEqual(a.parentName_, b.parentName_);
}

} // namespace FolderInsightServiceAPI
