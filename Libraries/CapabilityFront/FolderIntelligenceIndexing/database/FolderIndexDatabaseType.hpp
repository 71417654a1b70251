#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/FolderIndexCheckpoint.hpp>

#include <Platform/Foundation/Date.hpp>

#include <optional>
#include <string>

namespace CapabilityFront {

/// The folder index as the scanner, the poller, the orchestrator and the feature queries hold it. Every operation
/// throws (`FolderIndexDatabaseError`, or SQLite's own error from a statement) except `close()`.
class FolderIndexDatabaseType {
public:
    virtual ~FolderIndexDatabaseType() = default;

    virtual void bootstrap() = 0;
    virtual void close() noexcept = 0;

    [[nodiscard]] virtual std::optional<FolderIndexCheckpoint> checkpoint() = 0;
    /// The stored checkpoint when it is on `volumeUUID`; on another volume, marks every enabled root for a rescan,
    /// forgets the checkpoint and gives none.
    [[nodiscard]] virtual std::optional<FolderIndexCheckpoint> resolveCheckpoint(const std::string& volumeUUID) = 0;
    /// Stores `checkpoint` and marks every enabled root for a rescan.
    virtual void rebaseCheckpoint(const FolderIndexCheckpoint& checkpoint) = 0;

    [[nodiscard]] virtual std::optional<Platform::Foundation::Date> trackingOrigin() = 0;
    /// Keeps an origin already stored.
    virtual void setTrackingOriginIfAbsent(Platform::Foundation::Date date) = 0;
    [[nodiscard]] virtual std::optional<Platform::Foundation::Date> lastFullScanAt() = 0;
    virtual void setLastFullScanAt(Platform::Foundation::Date date) = 0;
    [[nodiscard]] virtual std::optional<Platform::Foundation::Date> lastJournalPollAt() = 0;
    virtual void setLastJournalPollAt(Platform::Foundation::Date date) = 0;

    [[nodiscard]] virtual std::optional<Platform::Foundation::Date> lastRetentionPruneAt() = 0;
    virtual void setLastRetentionPruneAt(Platform::Foundation::Date date) = 0;
    [[nodiscard]] virtual std::optional<Platform::Foundation::Date> lastVacuumCheckAt() = 0;
    virtual void setLastVacuumCheckAt(Platform::Foundation::Date date) = 0;
    [[nodiscard]] virtual std::optional<Platform::Foundation::Date> lastPredictionPassAt() = 0;
    virtual void setLastPredictionPassAt(Platform::Foundation::Date date) = 0;
};

} // namespace CapabilityFront
