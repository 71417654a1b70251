#pragma once

#include <FolderInsightServiceAPI/ChildFolder.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace FolderInsightServiceAPI {

/// The direct children of a folder: the largest listed, the rest summed.
class FolderChildren {
public:
    FolderChildren(std::vector<ChildFolder> folders, std::ptrdiff_t otherCount, std::int64_t otherSizeBytes,
                   std::ptrdiff_t directFileCount, std::int64_t directSizeBytes);

    /// At most ten, largest first, equal sizes in name order.
    [[nodiscard]] const std::vector<ChildFolder>& folders() const { return folders_; }
    /// Child folders beyond those listed.
    [[nodiscard]] std::ptrdiff_t otherCount() const { return otherCount_; }
    [[nodiscard]] std::int64_t otherSizeBytes() const { return otherSizeBytes_; }
    /// Files directly in the folder.
    [[nodiscard]] std::ptrdiff_t directFileCount() const { return directFileCount_; }
    [[nodiscard]] std::int64_t directSizeBytes() const { return directSizeBytes_; }

    friend bool operator==(const FolderChildren& a, const FolderChildren& b);

private:
    std::vector<ChildFolder> folders_;
    std::ptrdiff_t otherCount_;
    std::int64_t otherSizeBytes_;
    std::ptrdiff_t directFileCount_;
    std::int64_t directSizeBytes_;
};

} // namespace FolderInsightServiceAPI
