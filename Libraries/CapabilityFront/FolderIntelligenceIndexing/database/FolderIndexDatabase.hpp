#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/ActivityTotals.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/AnchorSummary.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/FolderIndexDatabaseInfoProviding.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/IndexOverviewRecord.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexDatabaseError.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexDatabaseType.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderSubtreeTotals.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/FolderFeatureKeyDeriver.hpp>

#include <Platform/Foundation/Data.hpp>
#include <Platform/Foundation/URL.hpp>
#include <Platform/SQLite/Database.hpp>
#include <Platform/SQLite/DatabaseQueue.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>

namespace CapabilityFront {

/// The encrypted folder index: one SQLCipher file in write-ahead-log mode, keyed with the provider's 32 bytes.
/// Every access, `bootstrap()` and `close()` included, holds the store's lock for its whole length, so operations of
/// one instance never overlap; a body uses only the connection it is given and never calls back into the store.
class FolderIndexDatabase : public FolderIndexDatabaseType {
public:
    /// The space left for the file in the folder that holds `url`; none when it cannot be read.
    using AvailableDiskBytes = std::function<std::optional<std::uint64_t>(const Platform::Foundation::URL& url)>;

    /// The name of the exclusion marker made in the index's folder, and its first line.
    static constexpr std::string_view backupExclusionFileName = "CACHEDIR.TAG";
    static constexpr std::string_view backupExclusionSignature = "Signature: 8a477f597d28d172789f06886806bc55";

    /// A closed store; `bootstrap()` opens it. Without `availableDiskBytes` the volume's free space is read.
    explicit FolderIndexDatabase(std::shared_ptr<const FolderIndexDatabaseInfoProviding> infoProvider,
                                 AvailableDiskBytes availableDiskBytes = {});
    ~FolderIndexDatabase() override;

    /// A new store over the existing file at `url`, open read-only. Throws `FolderIndexReadError`.
    [[nodiscard]] static std::shared_ptr<FolderIndexDatabase> openReadOnly(const Platform::Foundation::URL& url,
                                                                           const Platform::Foundation::Data& key);

    /// Opens, keys, configures, creates and migrates the file; nothing when already open. A key that is not exactly
    /// 32 bytes is refused (`openFailed`) before anything is created.
    void bootstrap() override;
    void close() noexcept override;

    [[nodiscard]] const FolderFeatureKeyDeriver& featureKeyDeriver() const { return featureKeyDeriver_; }
    [[nodiscard]] std::optional<std::uint64_t> availableDiskBytes(const Platform::Foundation::URL& url) const {
        return availableDiskBytes_(url);
    }
    [[nodiscard]] Platform::Foundation::URL databaseURL() const { return infoProvider_->databaseURL(); }

    /// Runs `body(Database&)` on the connection, outside any transaction.
    template <typename Body> auto read(Body&& body) -> std::invoke_result_t<Body&, Platform::SQLite::Database&> {
        std::lock_guard lock(mutex_);
        return openQueue().inDatabase(body);
    }
    /// Runs `body(Database&)` in one transaction, committed when it returns and rolled back when it throws.
    template <typename Body> auto write(Body&& body) -> std::invoke_result_t<Body&, Platform::SQLite::Database&> {
        std::lock_guard lock(mutex_);
        return openQueue().write(body);
    }
    /// Inside a `read` body: runs `body(Database&)` in a deferred transaction that is always rolled back, so its
    /// statements see one state of the file. Throws `executionFailed` when the transaction cannot begin.
    template <typename Body>
    static auto readInSnapshot(Platform::SQLite::Database& db, Body&& body)
        -> std::invoke_result_t<Body&, Platform::SQLite::Database&> {
        beginSnapshot(db);
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<Body&, Platform::SQLite::Database&>>) {
                std::invoke(body, db);
                db.rollbackQuietly();
            } else {
                auto value = std::invoke(body, db);
                db.rollbackQuietly();
                return value;
            }
        } catch (...) {
            db.rollbackQuietly();
            throw;
        }
    }

    [[nodiscard]] std::optional<FolderIndexCheckpoint> checkpoint() override;
    [[nodiscard]] std::optional<FolderIndexCheckpoint> resolveCheckpoint(const std::string& volumeUUID) override;
    void rebaseCheckpoint(const FolderIndexCheckpoint& checkpoint) override;

    [[nodiscard]] std::optional<Platform::Foundation::Date> trackingOrigin() override;
    void setTrackingOriginIfAbsent(Platform::Foundation::Date date) override;
    [[nodiscard]] std::optional<Platform::Foundation::Date> lastFullScanAt() override;
    void setLastFullScanAt(Platform::Foundation::Date date) override;
    [[nodiscard]] std::optional<Platform::Foundation::Date> lastJournalPollAt() override;
    void setLastJournalPollAt(Platform::Foundation::Date date) override;
    [[nodiscard]] std::optional<Platform::Foundation::Date> lastRetentionPruneAt() override;
    void setLastRetentionPruneAt(Platform::Foundation::Date date) override;
    [[nodiscard]] std::optional<Platform::Foundation::Date> lastVacuumCheckAt() override;
    void setLastVacuumCheckAt(Platform::Foundation::Date date) override;
    [[nodiscard]] std::optional<Platform::Foundation::Date> lastPredictionPassAt() override;
    void setLastPredictionPassAt(Platform::Foundation::Date date) override;
    void clearLastFullScanAt() override;
    void clearLastJournalPollAt() override;

    std::unordered_map<std::string, std::int64_t>
    upsertFolders(const std::vector<FolderScanRecord>& records, Platform::Foundation::Date scannedAt,
                  std::optional<std::int64_t> sizeDeltaBucketEpoch) override;
    void deleteSubtree(const std::string& path, std::optional<std::int64_t> sizeDeltaBucketEpoch) override;
    void zeroMissingExtensionBytes(const std::string& path) override;
    void appendEventBuckets(const std::vector<EventBucketDelta>& deltas,
                            const FolderIndexCheckpoint& checkpoint) override;

    [[nodiscard]] std::optional<FolderRecord> folder(const std::string& path) override;
    [[nodiscard]] std::vector<FolderRecord> folders(const std::string& subtreeRoot) override;
    [[nodiscard]] std::optional<FolderRecord> folderWithID(std::int64_t id);
    /// The one row whose path equals `path` ignoring ASCII case; none when no row or several match.
    [[nodiscard]] std::optional<FolderRecord> folderIgnoringCase(const std::string& path);
    /// Whether `path` or anything below it has a row.
    [[nodiscard]] bool hasFolder(const std::string& atOrUnder);
    [[nodiscard]] std::vector<EventBucketRecord> eventBuckets(std::int64_t folderID,
                                                              std::optional<std::int64_t> since) override;
    /// The subtree's activity in the standard windows, read in one snapshot.
    [[nodiscard]] std::vector<ActivityTotals> activity(const std::string& subtreeRoot, Platform::Foundation::Date now);

    using FolderIndexDatabaseType::anchorAggregates;
    using FolderIndexDatabaseType::enumerateFolderBandedAggregates;
    void enumerateFolderBandedAggregates(Platform::Foundation::Date now, const FolderAggregateScope& scope,
                                         const FolderBandedAggregateBody& body) override;
    [[nodiscard]] std::vector<AnchorAggregateRecord> anchorAggregates(Platform::Foundation::Date now,
                                                                      const FolderAggregateScope& scope) override;

    /// The totals of the subtree at `rootPath` (the anchor's representative folder without it), read in one
    /// snapshot; none when the anchor or the subtree has no row. `children` only when asked for.
    [[nodiscard]] std::optional<AnchorSummary>
    anchorSummary(const std::string& anchorPath, const std::optional<std::string>& rootPath, bool includeChildren);

    /// Every anchor with its totals, its activity over the last `activityDays` (at least one) and, for leaf anchors,
    /// its representative folder's predictions; read in one snapshot.
    [[nodiscard]] IndexOverviewRecord indexOverview(Platform::Foundation::Date now, std::ptrdiff_t activityDays,
                                                    const std::string& presenceOfModel);

    /// Decides on a path or name the coarse search let through.
    using NamePredicate = std::function<bool(const std::string&)>;
    /// Paths strictly below `base` whose last component is one of `ownNames` (ASCII letters in any case, other
    /// letters as wildcards), outside the excluded subtrees, ascending, at most `limit`, each accepted by `accept`.
    [[nodiscard]] std::vector<std::string> folderPaths(const std::string& base,
                                                       const std::vector<std::string>& ownNames,
                                                       const std::vector<std::string>& excludingSubtrees,
                                                       std::ptrdiff_t limit, const NamePredicate& accept);
    /// Distinct own names of folders strictly below `base` roughly close to one of `words`, at most `limit`; at
    /// most 20000 distinct names are offered to `accept`.
    [[nodiscard]] std::vector<std::string> folderOwnNames(const std::string& base,
                                                          const std::vector<std::string>& words,
                                                          const std::vector<std::string>& excludingSubtrees,
                                                          std::ptrdiff_t limit, const NamePredicate& accept);
    /// None when the path and everything below it have no row.
    [[nodiscard]] std::optional<FolderSubtreeTotals> subtreeTotals(const std::string& path);

    [[nodiscard]] std::vector<MonitoredRootRecord> monitoredRoots() override;
    void upsertMonitoredRoot(const MonitoredRootRecord& root) override;
    void setNeedsRescan(bool needsRescan, const std::string& rootPath) override;
    void addSubtreesNeedingRescan(const std::vector<std::string>& paths) override;
    [[nodiscard]] std::vector<std::string> subtreesNeedingRescan() override;
    void removeSubtreeNeedingRescan(const std::string& path) override;
    void removeAllSubtreesNeedingRescan() override;

    [[nodiscard]] std::optional<std::ptrdiff_t> folderCount() override;
    [[nodiscard]] std::optional<std::uint64_t> databaseSizeBytes() override;
    [[nodiscard]] std::optional<std::uint64_t> freePageBytes() override;
    [[nodiscard]] FolderIndexStats indexStats(Platform::Foundation::Date now) override;
    std::ptrdiff_t pruneAndFoldEventBuckets(std::int64_t olderThan) override;
    std::optional<FolderIndexVacuumOutcome> vacuumIfNeeded(std::uint64_t minimumSizeBytes,
                                                           double minimumFreeFraction) override;

    void savePredictions(const std::vector<FolderPredictionRecord>& predictions) override;
    [[nodiscard]] std::vector<FolderPredictionRecord> predictions(const std::string& path) override;
    [[nodiscard]] std::vector<FolderPredictionRecord> predictionsInSubtree(const std::string& root) override;
    [[nodiscard]] std::vector<FolderRecord>
    foldersNeedingPrediction(const std::string& modelID, const std::string& currentModelVersion,
                             std::optional<std::ptrdiff_t> limit, const std::optional<std::string>& afterPath) override;

private:
    /// The open queue; throws `notOpen` when the store is closed. Called under the lock.
    Platform::SQLite::DatabaseQueue& openQueue();
    static void beginSnapshot(Platform::SQLite::Database& db);

    std::shared_ptr<const FolderIndexDatabaseInfoProviding> infoProvider_;
    FolderFeatureKeyDeriver featureKeyDeriver_;
    AvailableDiskBytes availableDiskBytes_;
    std::mutex mutex_;
    std::unique_ptr<Platform::SQLite::DatabaseQueue> queue_; // guarded by mutex_
};

} // namespace CapabilityFront
