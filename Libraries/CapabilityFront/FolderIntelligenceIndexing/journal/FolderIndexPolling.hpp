#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/FolderIndexCheckpoint.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace CapabilityFront {

/// What one journal poll did.
struct FolderIndexPollOutcome {
    /// Records the replay delivered, of every kind.
    std::ptrdiff_t replayedEventCount = 0;
    /// Bucket deltas appended, one per counted folder.
    std::ptrdiff_t bucketDeltaCount = 0;
    /// Folder records written back.
    std::ptrdiff_t refreshedFolderCount = 0;
    std::vector<std::string> rootsMarkedForRescan;
    std::vector<std::string> subtreesMarkedForRescan;
    /// The checkpoint now stored; none when the poll did nothing.
    std::optional<FolderIndexCheckpoint> advancedTo;

    friend bool operator==(const FolderIndexPollOutcome&, const FolderIndexPollOutcome&) = default;
};

/// The journal poller as the orchestrator holds it.
class FolderIndexPolling {
public:
    using CancellationCheck = std::function<bool()>;

    virtual ~FolderIndexPolling() = default;
    /// Throws `IndexWorkCancelled` when `isCancelled` answers true, and database and journal errors.
    virtual FolderIndexPollOutcome poll(const CancellationCheck& isCancelled) = 0;
};

} // namespace CapabilityFront
