#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace CapabilityFront {

/// What a scan walks: every enabled root, the roots flagged for a rescan, or the queued rescan subtrees.
enum class FolderIndexScanScope { allEnabledRoots, rootsNeedingRescan, subtreesNeedingRescan };

struct FolderIndexScanOutcome {
    /// The roots scanned, or for a subtree scan the rescan-list paths handled.
    std::vector<std::string> scannedRootPaths;
    /// Folder records written.
    std::ptrdiff_t folderRowCount = 0;
    /// Paths whose rows were deleted, each standing for its whole subtree.
    std::vector<std::string> prunedSubtreePaths;

    friend bool operator==(const FolderIndexScanOutcome&, const FolderIndexScanOutcome&) = default;
};

/// The folder scanner as the orchestrator holds it.
class FolderIndexScanning {
public:
    using CancellationCheck = std::function<bool()>;

    virtual ~FolderIndexScanning() = default;
    /// Throws `IndexWorkCancelled` when `isCancelled` answers true, and database or journal errors.
    virtual FolderIndexScanOutcome scan(FolderIndexScanScope scope, const CancellationCheck& isCancelled) = 0;
};

} // namespace CapabilityFront
