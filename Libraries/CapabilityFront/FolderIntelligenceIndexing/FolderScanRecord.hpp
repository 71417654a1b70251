#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/ExtensionBucket.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/ExtensionHistogram.hpp>

#include <Platform/Foundation/Date.hpp>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace CapabilityFront {

/// What one walk of a single folder level finds on disk.
class FolderScanRecord {
public:
    FolderScanRecord(std::string path, std::ptrdiff_t directFileCount, std::ptrdiff_t subdirectoryCount,
                     std::int64_t totalSizeBytes, std::optional<std::int64_t> onDiskSizeBytes,
                     std::int64_t largestFileSizeBytes, std::optional<Platform::Foundation::Date> newestChildModifiedAt,
                     std::optional<Platform::Foundation::Date> oldestChildModifiedAt,
                     std::optional<Platform::Foundation::Date> createdAt,
                     std::optional<Platform::Foundation::Date> modifiedAt, ExtensionHistogram extensionHistogram,
                     std::optional<std::map<ExtensionBucket, std::int64_t>> extensionBytes);

    [[nodiscard]] const std::string& path() const { return path_; }
    [[nodiscard]] std::ptrdiff_t directFileCount() const { return directFileCount_; }
    [[nodiscard]] std::ptrdiff_t subdirectoryCount() const { return subdirectoryCount_; }
    /// Logical sizes of the direct files.
    [[nodiscard]] std::int64_t totalSizeBytes() const { return totalSizeBytes_; }
    /// Allocated sizes of the direct files; absent when none is readable.
    [[nodiscard]] const std::optional<std::int64_t>& onDiskSizeBytes() const { return onDiskSizeBytes_; }
    [[nodiscard]] std::int64_t largestFileSizeBytes() const { return largestFileSizeBytes_; }
    [[nodiscard]] const std::optional<Platform::Foundation::Date>& newestChildModifiedAt() const {
        return newestChildModifiedAt_;
    }
    [[nodiscard]] const std::optional<Platform::Foundation::Date>& oldestChildModifiedAt() const {
        return oldestChildModifiedAt_;
    }
    [[nodiscard]] const std::optional<Platform::Foundation::Date>& createdAt() const { return createdAt_; }
    [[nodiscard]] const std::optional<Platform::Foundation::Date>& modifiedAt() const { return modifiedAt_; }
    /// Direct files per file-type bucket.
    [[nodiscard]] const ExtensionHistogram& extensionHistogram() const { return extensionHistogram_; }
    /// Logical bytes per bucket; absent when not measured.
    [[nodiscard]] const std::optional<std::map<ExtensionBucket, std::int64_t>>& extensionBytes() const {
        return extensionBytes_;
    }
    /// The size shown to users and added up by every subtree total: the on-disk size when present, else the
    /// logical size.
    [[nodiscard]] std::int64_t userFacingSizeBytes() const { return onDiskSizeBytes_.value_or(totalSizeBytes_); }

    friend bool operator==(const FolderScanRecord& a, const FolderScanRecord& b);

private:
    std::string path_;
    std::ptrdiff_t directFileCount_;
    std::ptrdiff_t subdirectoryCount_;
    std::int64_t totalSizeBytes_;
    std::optional<std::int64_t> onDiskSizeBytes_;
    std::int64_t largestFileSizeBytes_;
    std::optional<Platform::Foundation::Date> newestChildModifiedAt_;
    std::optional<Platform::Foundation::Date> oldestChildModifiedAt_;
    std::optional<Platform::Foundation::Date> createdAt_;
    std::optional<Platform::Foundation::Date> modifiedAt_;
    ExtensionHistogram extensionHistogram_;
    std::optional<std::map<ExtensionBucket, std::int64_t>> extensionBytes_;
};

} // namespace CapabilityFront
