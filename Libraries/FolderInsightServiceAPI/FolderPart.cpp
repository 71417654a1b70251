/*
 * Builds and compares FolderPart values, taking strings by value and moving them into place.
 */
#include <FolderInsightServiceAPI/FolderPart.hpp>

#include <Platform/Foundation/ValueEquality.hpp>

#include <utility>

namespace FolderInsightServiceAPI {

FolderPart::FolderPart(std::string folderID, std::string name, std::int64_t sizeBytes,
                       std::optional<std::string> parentName)
    : folderID_(std::move(folderID)), name_(std::move(name)), sizeBytes_(sizeBytes),
      parentName_(std::move(parentName)) {}

// Tests all four fields, so a matching folderID alone does not make two parts equal; parentName_
// counts although it depends on the surrounding list.
bool operator==(const FolderPart& a, const FolderPart& b) {
    return Platform::Foundation::valuesEqual(a.folderID_, b.folderID_) &&
           Platform::Foundation::valuesEqual(a.name_, b.name_) &&
           Platform::Foundation::valuesEqual(a.sizeBytes_, b.sizeBytes_) &&
           Platform::Foundation::valuesEqual(a.parentName_, b.parentName_);
}

} // namespace FolderInsightServiceAPI
