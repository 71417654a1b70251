#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/AnchorAggregateRecord.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/EventBucketDelta.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/EventBucketRecord.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/FolderBandedAggregateRecord.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/FolderIndexCheckpoint.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/FolderIndexStats.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/FolderPredictionRecord.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/FolderRecord.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/FolderScanRecord.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/MonitoredRootRecord.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderAggregateScope.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexVacuumOutcome.hpp>

#include <Platform/Foundation/Date.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace CapabilityFront {

/// The folder index as the scanner, the poller, the orchestrator and the feature queries hold it. Every operation
/// throws (`FolderIndexDatabaseError`, or SQLite's own error from a statement) except `close()`.
class FolderIndexDatabaseType {
public:
    /// Takes one folder's banded aggregate; may throw, which ends the enumeration.
    using FolderBandedAggregateBody = std::function<void(const FolderBandedAggregateRecord&)>;

    virtual ~FolderIndexDatabaseType() = default;

    virtual void bootstrap() = 0;
    virtual void close() noexcept = 0;

    /// Writes one row per record (parents before children) in one transaction and gives each path's row id. With an
    /// epoch, each size change is booked into that bucket. An empty batch touches nothing.
    virtual std::unordered_map<std::string, std::int64_t>
    upsertFolders(const std::vector<FolderScanRecord>& records, Platform::Foundation::Date scannedAt,
                  std::optional<std::int64_t> sizeDeltaBucketEpoch) = 0;
    /// Deletes the row of `path` and every row below it; with an epoch, books the removed size on the parent.
    virtual void deleteSubtree(const std::string& path, std::optional<std::int64_t> sizeDeltaBucketEpoch) = 0;
    /// Sets the byte figures of the rows at or under `path` that have none to 0.
    virtual void zeroMissingExtensionBytes(const std::string& path) = 0;
    /// Adds the counters into their buckets and advances the checkpoint, in one transaction; `staleCheckpoint` when
    /// the checkpoint would move backwards on the same volume.
    virtual void appendEventBuckets(const std::vector<EventBucketDelta>& deltas,
                                    const FolderIndexCheckpoint& checkpoint) = 0;

    [[nodiscard]] virtual std::optional<FolderIndexCheckpoint> checkpoint() = 0;
    /// The stored checkpoint when it is on `volumeUUID`; on another volume, marks every enabled root for a rescan,
    /// forgets the checkpoint and gives none.
    [[nodiscard]] virtual std::optional<FolderIndexCheckpoint> resolveCheckpoint(const std::string& volumeUUID) = 0;
    /// Stores `checkpoint` and marks every enabled root for a rescan.
    virtual void rebaseCheckpoint(const FolderIndexCheckpoint& checkpoint) = 0;

    [[nodiscard]] virtual std::optional<FolderRecord> folder(const std::string& path) = 0;
    /// The row of `path` and every row below it, by path.
    [[nodiscard]] virtual std::vector<FolderRecord> folders(const std::string& subtreeRoot) = 0;
    /// One folder's buckets at or after `since` (all without it), oldest first.
    [[nodiscard]] virtual std::vector<EventBucketRecord> eventBuckets(std::int64_t folderID,
                                                                      std::optional<std::int64_t> since) = 0;

    /// Streams the banded aggregate of each folder row in scope to `body`, by path; the body must not call back
    /// into the store.
    virtual void enumerateFolderBandedAggregates(Platform::Foundation::Date now, const FolderAggregateScope& scope,
                                                 const FolderBandedAggregateBody& body) = 0;
    /// The aggregates of the anchors in scope, by anchor path.
    [[nodiscard]] virtual std::vector<AnchorAggregateRecord> anchorAggregates(Platform::Foundation::Date now,
                                                                              const FolderAggregateScope& scope) = 0;

    void enumerateFolderBandedAggregates(Platform::Foundation::Date now, const FolderBandedAggregateBody& body) {
        enumerateFolderBandedAggregates(now, FolderAggregateScope::all(), body);
    }
    [[nodiscard]] std::vector<AnchorAggregateRecord> anchorAggregates(Platform::Foundation::Date now) {
        return anchorAggregates(now, FolderAggregateScope::all());
    }
    /// The enumeration collected into a list, in delivery order.
    [[nodiscard]] std::vector<FolderBandedAggregateRecord> folderBandedAggregates(Platform::Foundation::Date now,
                                                                                  const FolderAggregateScope& scope) {
        std::vector<FolderBandedAggregateRecord> records;
        enumerateFolderBandedAggregates(now, scope,
                                        [&](const FolderBandedAggregateRecord& record) { records.push_back(record); });
        return records;
    }

    [[nodiscard]] virtual std::vector<MonitoredRootRecord> monitoredRoots() = 0;
    /// Takes the record's flags; a stored first-indexed time is kept.
    virtual void upsertMonitoredRoot(const MonitoredRootRecord& root) = 0;
    virtual void setNeedsRescan(bool needsRescan, const std::string& rootPath) = 0;
    virtual void addSubtreesNeedingRescan(const std::vector<std::string>& paths) = 0;
    [[nodiscard]] virtual std::vector<std::string> subtreesNeedingRescan() = 0;
    virtual void removeSubtreeNeedingRescan(const std::string& path) = 0;
    virtual void removeAllSubtreesNeedingRescan() = 0;

    [[nodiscard]] virtual std::optional<Platform::Foundation::Date> trackingOrigin() = 0;
    /// Keeps an origin already stored.
    virtual void setTrackingOriginIfAbsent(Platform::Foundation::Date date) = 0;
    [[nodiscard]] virtual std::optional<Platform::Foundation::Date> lastFullScanAt() = 0;
    virtual void setLastFullScanAt(Platform::Foundation::Date date) = 0;
    [[nodiscard]] virtual std::optional<Platform::Foundation::Date> lastJournalPollAt() = 0;
    virtual void setLastJournalPollAt(Platform::Foundation::Date date) = 0;
    virtual void clearLastFullScanAt() = 0;
    virtual void clearLastJournalPollAt() = 0;

    [[nodiscard]] virtual std::optional<Platform::Foundation::Date> lastRetentionPruneAt() = 0;
    virtual void setLastRetentionPruneAt(Platform::Foundation::Date date) = 0;
    [[nodiscard]] virtual std::optional<Platform::Foundation::Date> lastVacuumCheckAt() = 0;
    virtual void setLastVacuumCheckAt(Platform::Foundation::Date date) = 0;
    [[nodiscard]] virtual std::optional<Platform::Foundation::Date> lastPredictionPassAt() = 0;
    virtual void setLastPredictionPassAt(Platform::Foundation::Date date) = 0;

    [[nodiscard]] virtual std::optional<std::ptrdiff_t> folderCount() = 0;
    /// Page count times page size.
    [[nodiscard]] virtual std::optional<std::uint64_t> databaseSizeBytes() = 0;
    /// Free-list page count times page size.
    [[nodiscard]] virtual std::optional<std::uint64_t> freePageBytes() = 0;
    [[nodiscard]] virtual FolderIndexStats indexStats(Platform::Foundation::Date now) = 0;
    /// Folds the buckets before `olderThan` into their folders' lifetime counters and deletes them; gives the
    /// number deleted.
    virtual std::ptrdiff_t pruneAndFoldEventBuckets(std::int64_t olderThan) = 0;
    /// Rebuilds the file when it is larger than the minimum, at least the fraction of it is free pages and the
    /// disk holds twice its size; none when it did not run.
    virtual std::optional<FolderIndexVacuumOutcome> vacuumIfNeeded(std::uint64_t minimumSizeBytes,
                                                                   double minimumFreeFraction) = 0;

    /// Stores one prediction per folder and model (a folder without a row is skipped); an empty list touches
    /// nothing.
    virtual void savePredictions(const std::vector<FolderPredictionRecord>& predictions) = 0;
    [[nodiscard]] virtual std::vector<FolderPredictionRecord> predictions(const std::string& path) = 0;
    [[nodiscard]] virtual std::vector<FolderPredictionRecord> predictionsInSubtree(const std::string& root) = 0;
    /// Folders without a current prediction of the model, by path, after `afterPath`, at most `limit`.
    [[nodiscard]] virtual std::vector<FolderRecord>
    foldersNeedingPrediction(const std::string& modelID, const std::string& currentModelVersion,
                             std::optional<std::ptrdiff_t> limit, const std::optional<std::string>& afterPath) = 0;
};

} // namespace CapabilityFront
