/*
 * Builds and compares the summary of a folder's direct children.
 */
#include <FolderInsightServiceAPI/FolderChildren.hpp>

#include <Platform/Foundation/ValueEquality.hpp>

#include <utility>

namespace FolderInsightServiceAPI {

// The list is stored as given, neither sorted nor cut, so the caller must order it, limit it and
// sum up the rest. With twelve children and ten listed, otherCount is 2.
FolderChildren::FolderChildren(std::vector<ChildFolder> folders, std::ptrdiff_t otherCount, std::int64_t otherSizeBytes,
                               std::ptrdiff_t directFileCount, std::int64_t directSizeBytes)
    : folders_(std::move(folders)), otherCount_(otherCount), otherSizeBytes_(otherSizeBytes),
      directFileCount_(directFileCount), directSizeBytes_(directSizeBytes) {}

bool operator==(const FolderChildren& a, const FolderChildren& b) {
    // The summed remainder counts too: equal lists with different leftovers are unequal.
    return Platform::Foundation::valuesEqual(a.folders_, b.folders_) &&
           Platform::Foundation::valuesEqual(a.otherCount_, b.otherCount_) &&
           Platform::Foundation::valuesEqual(a.otherSizeBytes_, b.otherSizeBytes_) &&
           Platform::Foundation::valuesEqual(a.directFileCount_, b.directFileCount_) &&
           Platform::Foundation::valuesEqual(a.directSizeBytes_, b.directSizeBytes_);
}

} // namespace FolderInsightServiceAPI
