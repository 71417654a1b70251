/*
 * Carries the result of a direct look at a folder: totals, largest file, file types, date range
 * and number of subfolders. It has no folder identifier, activity or prediction, unlike
 * FolderFacts, so it cannot be used to look the folder up again. Values are set once in the
 * constructor and read through const accessors, and isPartial() decides how the numbers may be
 * read.
 */
#pragma once

#include <FolderInsightServiceAPI/FileTypeCounts.hpp>
#include <Platform/Foundation/Date.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace FolderInsightServiceAPI {

/// What a bounded walk on disk found in a folder the index does not hold.
class FolderQuickLook {
public:
    // The three leading integers convert into each other silently, and the two dates have one
    // type, so a swapped argument compiles.
    FolderQuickLook(std::string displayName, std::int64_t totalSizeBytes, std::ptrdiff_t fileCount,
                    std::int64_t largestFileSizeBytes, FileTypeCounts fileTypes,
                    std::optional<Platform::Foundation::Date> oldestFileModifiedAt,
                    std::optional<Platform::Foundation::Date> newestFileModifiedAt, std::ptrdiff_t subfolderCount,
                    bool isPartial);

    [[nodiscard]] const std::string& displayName() const { return displayName_; }
    [[nodiscard]] std::int64_t totalSizeBytes() const { return totalSizeBytes_; }
    [[nodiscard]] std::ptrdiff_t fileCount() const { return fileCount_; }
    [[nodiscard]] std::int64_t largestFileSizeBytes() const { return largestFileSizeBytes_; }
    [[nodiscard]] const FileTypeCounts& fileTypes() const { return fileTypes_; }
    // Empty when no date was supplied; test it before dereferencing. In a partial look, an
    // unvisited file may be older still.
    [[nodiscard]] const std::optional<Platform::Foundation::Date>& oldestFileModifiedAt() const {
        return oldestFileModifiedAt_;
    }
    [[nodiscard]] const std::optional<Platform::Foundation::Date>& newestFileModifiedAt() const {
        return newestFileModifiedAt_;
    }
    [[nodiscard]] std::ptrdiff_t subfolderCount() const { return subfolderCount_; }
    /// The walk ran out of time or files; sizes and counts are then lower bounds.
    [[nodiscard]] bool isPartial() const { return isPartial_; }

    friend bool operator==(const FolderQuickLook& a, const FolderQuickLook& b);

private:
    std::string displayName_;
    std::int64_t totalSizeBytes_;
    std::ptrdiff_t fileCount_;
    std::int64_t largestFileSizeBytes_;
    FileTypeCounts fileTypes_;
    std::optional<Platform::Foundation::Date> oldestFileModifiedAt_;
    std::optional<Platform::Foundation::Date> newestFileModifiedAt_;
    std::ptrdiff_t subfolderCount_;
    bool isPartial_;
};

} // namespace FolderInsightServiceAPI
