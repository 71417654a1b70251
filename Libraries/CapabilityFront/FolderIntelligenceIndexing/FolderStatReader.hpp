#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/FolderFileSystem.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/FolderScanRecord.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace CapabilityFront {

class IndexPathPolicy;

/// Reads one folder on disk into a scan record: its direct files and subfolders, or, for an atomic folder (a
/// bundle, a repository), every file inside it. Stateless; safe on any thread.
struct FolderStatReader {
    using CancellationCheck = std::function<bool()>;

    std::shared_ptr<const FolderFileSystem> fileSystem;
    std::shared_ptr<const IndexPathPolicy> policy;

    /// None when nothing, or no folder, is at `path`. Throws `IndexWorkCancelled` when `isCancelled` (asked
    /// before every entry) answers true, `std::filesystem::filesystem_error` (permission denied) for an unreadable
    /// atomic folder, and the listing's or the folder attributes' error otherwise.
    [[nodiscard]] std::optional<FolderScanRecord> record(const std::string& path,
                                                         const CancellationCheck& isCancelled) const;
};

} // namespace CapabilityFront
