// The index overview.
#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexDatabase.hpp>

#include <CapabilityFront/FolderIntelligenceIndexing/ExtensionBucket.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderRecordMapper.hpp>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>

namespace CapabilityFront {

namespace {

using Platform::Foundation::Date;
using Platform::SQLite::arguments;
using Platform::SQLite::Database;
using Platform::SQLite::DatabaseValue;
using Platform::SQLite::Row;
using Platform::SQLite::StatementArguments;
namespace Mapper = FolderRecordMapper;

// SQLite limits the bound parameters of one statement, so long id lists are split into queries of
// at most this many.
constexpr std::size_t idChunk = 500;

using Mapper::integerAt;

using Mapper::dateAt;

// Totals of the folders that share one anchor path. The representative is the folder with the
// smallest path in the group, and its id is what predictions are looked up by.
struct AnchorGroup {
    std::string anchorPath;
    // Starts as true and is only ever cleared, by markNonLeaves.
    bool isLeaf;
    std::int64_t representativeFolderID;
    std::string representativePath;
    std::int64_t totalSizeBytes;
    std::ptrdiff_t fileCount;
    ExtensionHistogram extensionHistogram;
    std::optional<Date> oldestFileModifiedAt;
    std::optional<Date> newestFileModifiedAt;
    std::optional<Date> lastEventAt;
};

// Sums events from `since` on for each anchor. Buckets are first added up per folder, so each
// folder's anchor is looked up once and not once per bucket. The unary plus keeps SQLite from
// using an index for the time test, and CROSS JOIN fixes the order: event sums first, then folders
// by id. Anchors without events in that time are absent from the map.
std::unordered_map<std::string, EventCounters> anchorActivity(Database& db, std::int64_t since) {
    std::unordered_map<std::string, EventCounters> activity;
    for (const auto& row : db.fetchAll(
             "SELECT f.anchor_path, SUM(e.events), SUM(e.writes), SUM(e.deletes), SUM(e.bytes_written)\nFROM (\n"
             "    SELECT folder_id, SUM(events) AS events, SUM(writes) AS writes, SUM(deletes) AS deletes, "
             "SUM(bytes_written) AS bytes_written\n"
             "    FROM folder_events WHERE +bucket_epoch >= ? GROUP BY folder_id\n"
             ") AS e CROSS JOIN folders AS f ON f.id = e.folder_id\nGROUP BY f.anchor_path",
             arguments(since))) {
        if (const std::string* anchor = row[0].text()) {
            // The fourth counter, renames, is not queried and stays 0; bytes written follow it.
            activity[*anchor] =
                EventCounters{integerAt(row, 1), integerAt(row, 2), integerAt(row, 3), 0, integerAt(row, 4)};
        }
    }
    return activity;
}

/// An anchor is a leaf unless another anchor lies below it: one in [rtrim(A, "/") + "/", rtrim(A, "/") + "0") other
/// than A. The groups hold every anchor of the index, so a binary search of their sorted paths answers what a
/// correlated look-up per group would.
void markNonLeaves(std::vector<AnchorGroup>& groups) {
    // The views point into the strings of `groups`, so the vector must not grow or be reordered
    // while they are in use. The loop below changes only isLeaf.
    std::vector<std::string_view> anchors;
    anchors.reserve(groups.size());
    for (const auto& group : groups) {
        anchors.emplace_back(group.anchorPath);
    }
    std::sort(anchors.begin(), anchors.end());
    std::string low;
    for (auto& group : groups) {
        // Trimming handles an anchor that ends in a slash: "/" becomes "" and then "/", so its
        // range covers every other absolute anchor.
        std::string_view trimmed = group.anchorPath;
        while (!trimmed.empty() && trimmed.back() == '/') {
            trimmed.remove_suffix(1);
        }
        low.assign(trimmed).push_back('/');
        // Every path from "P/" up to, not including, "P0" starts with "P/".
        for (auto it = std::lower_bound(anchors.begin(), anchors.end(), std::string_view(low));
             it != anchors.end() && it->starts_with(low); ++it) {
            // An anchor that ends in a slash can fall into its own range, as "/" does, and must
            // not count as lying below itself. Anchors are distinct through the GROUP BY, so the
            // loop looks at two entries at most.
            if (*it != group.anchorPath) {
                group.isLeaf = false;
                break;
            }
        }
    }
}

// Builds one group per anchor, largest first and ties by anchor path. The inner query forms the
// totals and the smallest path; the outer one then looks up the id of that path. Sizes on disk are
// preferred, with the total size standing in row by row where they are NULL.
std::vector<AnchorGroup> anchorGroups(Database& db) {
    static const std::string sql =
        "SELECT a.anchor_path, a.first_path, (SELECT id FROM folders WHERE path = a.first_path),\n"
        "       a.size, a.files, a.oldest, a.newest, a.last_event,\n"
        "       a.ext_code, a.ext_document, a.ext_media_image, a.ext_media_video, a.ext_media_audio,\n"
        "       a.ext_text, a.ext_compressed, a.ext_system, a.ext_app, a.ext_other\n"
        "FROM (\n"
        "    SELECT anchor_path, MIN(path) AS first_path, SUM(COALESCE(on_disk_size_bytes, total_size_bytes)) AS "
        "size,\n"
        "           SUM(direct_file_count) AS files,\n"
        "           MIN(oldest_child_modified_at) AS oldest, MAX(newest_child_modified_at) AS newest, "
        "MAX(last_event_at) AS last_event,\n"
        "           SUM(ext_code) AS ext_code, SUM(ext_document) AS ext_document, SUM(ext_media_image) AS "
        "ext_media_image,\n"
        "           SUM(ext_media_video) AS ext_media_video, SUM(ext_media_audio) AS ext_media_audio, SUM(ext_text) "
        "AS ext_text,\n"
        "           SUM(ext_compressed) AS ext_compressed, SUM(ext_system) AS ext_system, SUM(ext_app) AS ext_app,\n"
        "           SUM(ext_other) AS ext_other\n"
        "    FROM folders GROUP BY anchor_path\n"
        ") AS a\n"
        "ORDER BY a.size DESC, a.anchor_path";
    std::vector<AnchorGroup> groups;
    for (const auto& row : db.fetchAll(sql)) {
        const std::string* anchor = row[0].text();
        const std::string* firstPath = row[1].text();
        if (!anchor || !firstPath) {
            continue;
        }
        ExtensionHistogram histogram;
        for (std::size_t i = 0; i < allExtensionBuckets.size(); ++i) {
            // Buckets are matched by position: the ten ext_ columns start at index 8, so their
            // order in the SELECT must agree with allExtensionBuckets. A new column placed before
            // them shifts this offset.
            histogram[allExtensionBuckets[i]] = static_cast<std::ptrdiff_t>(integerAt(row, 8 + i));
        }
        groups.push_back({*anchor, true, integerAt(row, 2), *firstPath, integerAt(row, 3),
                          static_cast<std::ptrdiff_t>(integerAt(row, 4)), histogram, dateAt(row, 5), dateAt(row, 6),
                          dateAt(row, 7)});
    }
    // Has to wait until the list is complete, since any anchor read later could lie below an
    // earlier one.
    markNonLeaves(groups);
    return groups;
}

// Loads the predictions of the given folders, keyed by folder path, each list in model id order.
// An empty id list runs no query and gives an empty map.
std::unordered_map<std::string, std::vector<FolderPredictionRecord>>
predictionsByPath(Database& db, const std::vector<std::int64_t>& folderIDs) {
    std::unordered_map<std::string, std::vector<FolderPredictionRecord>> predictions;
    for (std::size_t start = 0; start < folderIDs.size(); start += idChunk) {
        // The last chunk may be shorter: 1200 ids give chunks of 500, 500 and 200.
        const std::size_t count = std::min(idChunk, folderIDs.size() - start);
        std::string marks;
        StatementArguments ids;
        for (std::size_t i = start; i < start + count; ++i) {
            marks += i == start ? "?" : ", ?";
            ids.emplace_back(folderIDs[i]);
        }
        for (const auto& row :
             db.fetchAll("SELECT folders.path AS path, model_id, model_version, payload, computed_at\n"
                         "FROM folder_predictions JOIN folders ON folders.id = folder_predictions.folder_id\n"
                         "WHERE folder_predictions.folder_id IN (" +
                             marks + ") ORDER BY folder_predictions.folder_id, model_id",
                         ids)) {
            FolderPredictionRecord record(
                Mapper::text(row, "path"), Mapper::text(row, "model_id"), Mapper::text(row, "model_version"),
                Mapper::text(row, "payload"),
                Mapper::optionalDate(row, "computed_at").value_or(Date::fromTimeIntervalSince1970(0)));
            // Using the record for its own key is sound here: std::move is only a cast, and the
            // contents move inside push_back, after the key has been used.
            predictions[record.folderPath()].push_back(std::move(record));
        }
    }
    return predictions;
}

} // namespace

// Assembles one overview record per anchor from three reads: activity, groups and the predictions
// of leaf anchors. The order of the groups, largest first, carries over to the result.
IndexOverviewRecord FolderIndexDatabase::indexOverview(Date now, std::ptrdiff_t activityDays,
                                                       const std::string& presenceOfModel) {
    const auto nowSeconds = static_cast<std::int64_t>(std::floor(now.timeIntervalSince1970()));
    // Anything below 2 counts as one day. With 7 days `since` lies 604800 seconds before now and
    // the window reads {0, 6}; with 0 or 1 it lies 86400 seconds back and reads {0, 0}.
    const std::int64_t days = activityDays >= 2 ? static_cast<std::int64_t>(activityDays) : 1;
    const std::int64_t since = nowSeconds - days * 86400;
    return read([&](Database& connection) {
        // The queries share one snapshot, so a write between them cannot leave activity or
        // predictions that do not fit the groups.
        return readInSnapshot(connection, [&](Database& db) {
            const auto activity = anchorActivity(db, since);
            const auto groups = anchorGroups(db);
            // Only leaves show predictions, so only their representative ids are queried.
            std::vector<std::int64_t> leafIDs;
            for (const auto& group : groups) {
                if (group.isLeaf) {
                    leafIDs.push_back(group.representativeFolderID);
                }
            }
            const auto predictions = predictionsByPath(db, leafIDs);
            std::vector<AnchorOverviewRecord> anchors;
            anchors.reserve(groups.size());
            for (const auto& group : groups) {
                const auto counters = activity.find(group.anchorPath);
                // An anchor missing from the activity map had no events in the window and gets
                // zeros.
                const EventCounters c = counters == activity.end() ? EventCounters::zero() : counters->second;
                std::vector<FolderPredictionRecord> groupPredictions;
                if (group.isLeaf) {
                    // The lookup is by path, as predictionsByPath keys its map by the folder path
                    // that comes with each row, not by the id that was asked for.
                    if (const auto found = predictions.find(group.representativePath); found != predictions.end()) {
                        groupPredictions = found->second;
                    }
                }
                anchors.emplace_back(group.anchorPath, group.isLeaf, group.representativeFolderID,
                                     group.representativePath, group.totalSizeBytes, group.fileCount,
                                     group.extensionHistogram, group.oldestFileModifiedAt, group.newestFileModifiedAt,
                                     group.lastEventAt,
                                     ActivityTotals({0, static_cast<std::ptrdiff_t>(days - 1)}, c.events, c.writes,
                                                    c.deletes, c.bytesWritten),
                                     std::move(groupPredictions));
            }
            // Looks at the whole prediction table, so it can be true even when no leaf above
            // carries a prediction of that model.
            const bool present =
                db.fetchOne("SELECT 1 FROM folder_predictions WHERE model_id = ? LIMIT 1", arguments(presenceOfModel))
                    .has_value();
            return IndexOverviewRecord(std::move(anchors), present);
        });
    });
}

} // namespace CapabilityFront
