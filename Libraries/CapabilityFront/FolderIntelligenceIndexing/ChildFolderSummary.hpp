#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace CapabilityFront {

/// One direct child of a summarised folder, with its whole subtree's totals.
class ChildFolderSummary {
public:
    ChildFolderSummary(std::optional<std::int64_t> folderID, std::string path, std::optional<std::string> anchorPath,
                       std::int64_t sizeBytes, std::ptrdiff_t fileCount);

    /// Absent when the child has no row of its own, only rows below it.
    [[nodiscard]] const std::optional<std::int64_t>& folderID() const { return folderID_; }
    /// The root's path, "/" and the child's name.
    [[nodiscard]] const std::string& path() const { return path_; }
    /// Absent together with `folderID`.
    [[nodiscard]] const std::optional<std::string>& anchorPath() const { return anchorPath_; }
    [[nodiscard]] std::int64_t sizeBytes() const { return sizeBytes_; }
    [[nodiscard]] std::ptrdiff_t fileCount() const { return fileCount_; }

    friend bool operator==(const ChildFolderSummary& a, const ChildFolderSummary& b);

private:
    std::optional<std::int64_t> folderID_;
    std::string path_;
    std::optional<std::string> anchorPath_;
    std::int64_t sizeBytes_;
    std::ptrdiff_t fileCount_;
};

} // namespace CapabilityFront
