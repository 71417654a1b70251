// Retention, statistics and vacuum.
#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexDatabase.hpp>

#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderRecordMapper.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/database/IndexAppState.hpp>
#include <CapabilityFront/SaturatingSum.hpp>

#include <filesystem>

namespace CapabilityFront {

namespace {

using Platform::Foundation::Date;
using Platform::SQLite::arguments;
using Platform::SQLite::Database;
namespace Mapper = FolderRecordMapper;

} // namespace

std::ptrdiff_t FolderIndexDatabase::pruneAndFoldEventBuckets(std::int64_t olderThan) {
    return write([&](Database& db) {
        // All rows are read before the first update, so no result set stays open while the folders change.
        const auto rows =
            db.fetchAll("SELECT folder_id, SUM(events) AS events, SUM(writes) AS writes, SUM(deletes) AS deletes,\n"
                        "       SUM(renames) AS renames, SUM(bytes_written) AS bytes_written, SUM(size_delta_bytes) AS "
                        "size_delta_bytes\n"
                        "FROM folder_events WHERE bucket_epoch < ? GROUP BY folder_id",
                        arguments(olderThan));
        for (const auto& row : rows) {
            using Mapper::integer;
            db.execute("UPDATE folders SET\n    lifetime_events = lifetime_events + ?,\n"
                       "    lifetime_writes = lifetime_writes + ?,\n    lifetime_deletes = lifetime_deletes + ?,\n"
                       "    lifetime_renames = lifetime_renames + ?,\n"
                       "    lifetime_bytes_written = lifetime_bytes_written + ?,\n"
                       "    lifetime_size_delta_bytes = lifetime_size_delta_bytes + ?\nWHERE id = ?",
                       arguments(integer(row, "events"), integer(row, "writes"), integer(row, "deletes"),
                                 integer(row, "renames"), integer(row, "bytes_written"),
                                 integer(row, "size_delta_bytes"), integer(row, "folder_id")));
        }
        db.execute("DELETE FROM folder_events WHERE bucket_epoch < ?", arguments(olderThan));
        return static_cast<std::ptrdiff_t>(db.changesCount());
    });
}

FolderIndexStats FolderIndexDatabase::indexStats(Date now) {
    const std::int64_t cutoff24h = eventBucketEpoch(now.addingTimeInterval(-86400));
    const std::int64_t cutoff7d = eventBucketEpoch(now.addingTimeInterval(-604800));
    const std::int64_t cutoff91d = eventBucketEpoch(now.addingTimeInterval(-7862400));
    const std::uint64_t databaseSize = databaseSizeBytes().value_or(0);
    const std::uint64_t freeBytes = freePageBytes().value_or(0);
    std::error_code error;
    const auto walSize = std::filesystem::file_size(databaseURL().filePath().string() + "-wal", error);
    const std::uint64_t walBytes = error ? 0 : static_cast<std::uint64_t>(walSize);

    return read([&](Database& db) {
        using Mapper::integer;
        const auto folders = db.fetchOne("SELECT COUNT(*) AS folder_count,\n"
                                         "       COALESCE(SUM(lifetime_events), 0) AS lifetime_events,\n"
                                         "       COALESCE(SUM(last_event_at >= ?), 0) AS active_24h,\n"
                                         "       COALESCE(SUM(last_event_at >= ?), 0) AS active_7d,\n"
                                         "       COALESCE(SUM(last_event_at >= ?), 0) AS active_91d\n"
                                         "FROM folders",
                                         arguments(cutoff24h, cutoff7d, cutoff91d));
        if (!folders) {
            throw FolderIndexDatabaseError::executionFailed("No folder stats row");
        }
        const auto buckets =
            db.fetchOne("SELECT COUNT(*) AS bucket_count, MIN(bucket_epoch) AS oldest, MAX(bucket_epoch) AS newest,\n"
                        "       COALESCE(SUM(events), 0) AS events\n"
                        "FROM folder_events");
        if (!buckets) {
            throw FolderIndexDatabaseError::executionFailed("No bucket stats row");
        }
        const auto epochDate = [&](std::string_view column) -> std::optional<Date> {
            const auto value = Mapper::optionalInteger(*buckets, column);
            return value ? std::optional(Date::fromTimeIntervalSince1970(static_cast<double>(*value))) : std::nullopt;
        };
        return FolderIndexStats(static_cast<std::ptrdiff_t>(integer(*folders, "folder_count")),
                                static_cast<std::ptrdiff_t>(integer(*buckets, "bucket_count")), epochDate("oldest"),
                                epochDate("newest"), static_cast<std::ptrdiff_t>(integer(*folders, "active_24h")),
                                static_cast<std::ptrdiff_t>(integer(*folders, "active_7d")),
                                static_cast<std::ptrdiff_t>(integer(*folders, "active_91d")),
                                saturatingSum(integer(*folders, "lifetime_events"), integer(*buckets, "events")),
                                databaseSize, walBytes, freeBytes, IndexAppState::date(db, AppStateKey::lastFullScanAt),
                                IndexAppState::date(db, AppStateKey::lastJournalPollAt),
                                IndexAppState::date(db, AppStateKey::lastRetentionPruneAt));
    });
}

std::optional<FolderIndexVacuumOutcome> FolderIndexDatabase::vacuumIfNeeded(std::uint64_t minimumSizeBytes,
                                                                            double minimumFreeFraction) {
    const auto size = databaseSizeBytes();
    if (!size || *size <= minimumSizeBytes) {
        return std::nullopt;
    }
    const auto free = freePageBytes();
    if (!free || *free == 0 || static_cast<double>(*free) < minimumFreeFraction * static_cast<double>(*size)) {
        return std::nullopt;
    }
    const auto available = availableDiskBytes_(databaseURL());
    if (!available || *available / 2 < *size) {
        return std::nullopt;
    }
    read([](Database& db) {
        db.execute("VACUUM");
        auto checkpoint = db.makeStatement("PRAGMA wal_checkpoint(TRUNCATE)");
        checkpoint->bind({});
        (void)checkpoint->step();
    });
    return FolderIndexVacuumOutcome{*size, databaseSizeBytes().value_or(0)};
}

} // namespace CapabilityFront
