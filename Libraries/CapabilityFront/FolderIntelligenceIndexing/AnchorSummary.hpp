#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/AnchorPart.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/ChildFolderSummary.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/ExtensionBucket.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/ExtensionHistogram.hpp>

#include <Platform/Foundation/Date.hpp>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace CapabilityFront {

/// What a folder answer needs of a folder's subtree and its anchor. Sizes are user-facing sizes.
class AnchorSummary {
public:
    AnchorSummary(std::string anchorPath, std::int64_t representativeFolderID, std::string representativePath,
                  std::ptrdiff_t folderCount, std::ptrdiff_t subfolderCount, std::int64_t totalSizeBytes,
                  std::ptrdiff_t fileCount, std::int64_t largestFileSizeBytes, ExtensionHistogram extensionHistogram,
                  std::optional<std::map<ExtensionBucket, std::int64_t>> extensionBytes,
                  std::optional<Platform::Foundation::Date> oldestFileModifiedAt,
                  std::optional<Platform::Foundation::Date> newestFileModifiedAt, std::ptrdiff_t directFileCount,
                  std::int64_t directSizeBytes, std::optional<Platform::Foundation::Date> firstEventAt,
                  std::optional<Platform::Foundation::Date> lastEventAt, std::vector<AnchorPart> largestParts,
                  std::optional<std::vector<ChildFolderSummary>> children);

    [[nodiscard]] const std::string& anchorPath() const { return anchorPath_; }
    [[nodiscard]] std::int64_t representativeFolderID() const { return representativeFolderID_; }
    /// The anchor's folder at the anchor path when indexed, else its smallest path.
    [[nodiscard]] const std::string& representativePath() const { return representativePath_; }
    /// Rows in the subtree, the root included.
    [[nodiscard]] std::ptrdiff_t folderCount() const { return folderCount_; }
    /// Rows in the subtree other than the root's own.
    [[nodiscard]] std::ptrdiff_t subfolderCount() const { return subfolderCount_; }
    [[nodiscard]] std::int64_t totalSizeBytes() const { return totalSizeBytes_; }
    [[nodiscard]] std::ptrdiff_t fileCount() const { return fileCount_; }
    /// Never more than `totalSizeBytes`.
    [[nodiscard]] std::int64_t largestFileSizeBytes() const { return largestFileSizeBytes_; }
    [[nodiscard]] const ExtensionHistogram& extensionHistogram() const { return extensionHistogram_; }
    /// Present only when every row of the subtree has byte figures.
    [[nodiscard]] const std::optional<std::map<ExtensionBucket, std::int64_t>>& extensionBytes() const {
        return extensionBytes_;
    }
    [[nodiscard]] const std::optional<Platform::Foundation::Date>& oldestFileModifiedAt() const {
        return oldestFileModifiedAt_;
    }
    [[nodiscard]] const std::optional<Platform::Foundation::Date>& newestFileModifiedAt() const {
        return newestFileModifiedAt_;
    }
    /// The root row's own figure; 0 when the root has no row.
    [[nodiscard]] std::ptrdiff_t directFileCount() const { return directFileCount_; }
    [[nodiscard]] std::int64_t directSizeBytes() const { return directSizeBytes_; }
    [[nodiscard]] const std::optional<Platform::Foundation::Date>& firstEventAt() const { return firstEventAt_; }
    [[nodiscard]] const std::optional<Platform::Foundation::Date>& lastEventAt() const { return lastEventAt_; }
    /// At most five, largest first, ties by anchor path.
    [[nodiscard]] const std::vector<AnchorPart>& largestParts() const { return largestParts_; }
    /// Absent when not asked for; largest first, ties by name.
    [[nodiscard]] const std::optional<std::vector<ChildFolderSummary>>& children() const { return children_; }

    friend bool operator==(const AnchorSummary& a, const AnchorSummary& b);

private:
    std::string anchorPath_;
    std::int64_t representativeFolderID_;
    std::string representativePath_;
    std::ptrdiff_t folderCount_;
    std::ptrdiff_t subfolderCount_;
    std::int64_t totalSizeBytes_;
    std::ptrdiff_t fileCount_;
    std::int64_t largestFileSizeBytes_;
    ExtensionHistogram extensionHistogram_;
    std::optional<std::map<ExtensionBucket, std::int64_t>> extensionBytes_;
    std::optional<Platform::Foundation::Date> oldestFileModifiedAt_;
    std::optional<Platform::Foundation::Date> newestFileModifiedAt_;
    std::ptrdiff_t directFileCount_;
    std::int64_t directSizeBytes_;
    std::optional<Platform::Foundation::Date> firstEventAt_;
    std::optional<Platform::Foundation::Date> lastEventAt_;
    std::vector<AnchorPart> largestParts_;
    std::optional<std::vector<ChildFolderSummary>> children_;
};

} // namespace CapabilityFront
