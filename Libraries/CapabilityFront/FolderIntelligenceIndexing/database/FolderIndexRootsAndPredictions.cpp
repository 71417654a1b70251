// Prediction rows, the rescan queue and monitored roots.
#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexDatabase.hpp>

#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderRecordMapper.hpp>

namespace CapabilityFront {

namespace {

using Platform::Foundation::Date;
using Platform::SQLite::arguments;
using Platform::SQLite::Database;
using Platform::SQLite::DatabaseValue;
using Platform::SQLite::Row;
using Platform::SQLite::StatementArguments;
namespace Mapper = FolderRecordMapper;

// Dates are stored as seconds since 1970. A missing one is bound as NULL, which
// upsertMonitoredRoot relies on: its COALESCE would take any number for a real date.
DatabaseValue optionalDate(const std::optional<Date>& date) {
    return date ? DatabaseValue(date->timeIntervalSince1970()) : DatabaseValue();
}

// SQLite has no boolean type, so flags are stored as 1 and 0; monitoredRoots reads any other
// nonzero value as true too.
std::int64_t flag(bool value) {
    return value ? 1 : 0;
}

// Turns rows of `predictionSelect` into records. Columns are read by name, so the "path" alias in
// that query has to stay. A row without a computed_at gets the date 1970, older than any recent
// scan or event.
std::vector<FolderPredictionRecord> predictionRecords(const std::vector<Row>& rows) {
    std::vector<FolderPredictionRecord> records;
    records.reserve(rows.size());
    for (const auto& row : rows) {
        records.emplace_back(Mapper::text(row, "path"), Mapper::text(row, "model_id"),
                             Mapper::text(row, "model_version"), Mapper::text(row, "payload"),
                             Mapper::optionalDate(row, "computed_at").value_or(Date::fromTimeIntervalSince1970(0)));
    }
    return records;
}

// Ends in "WHERE ", so each user must append a condition, and its ordering after that.
constexpr std::string_view predictionSelect =
    "SELECT folders.path AS path, model_id, model_version, payload, computed_at\n"
    "FROM folder_predictions JOIN folders ON folders.id = folder_predictions.folder_id\n"
    "WHERE ";

} // namespace

// Stores each prediction under its folder and model, replacing an earlier one. If the list names
// the same pair twice, the later entry wins.
void FolderIndexDatabase::savePredictions(const std::vector<FolderPredictionRecord>& predictions) {
    if (predictions.empty()) {
        return;
    }
    write([&](Database& db) {
        for (const auto& p : predictions) {
            const double computedAt = p.computedAt().timeIntervalSince1970();
            // A folder without a row gives a NULL id: the insert is ignored and the update matches nothing.
            db.execute("INSERT OR IGNORE INTO folder_predictions (folder_id, model_id, model_version, payload, "
                       "computed_at)\nVALUES ((SELECT id FROM folders WHERE path = ?), ?, ?, ?, ?)",
                       arguments(p.folderPath(), p.modelID(), p.modelVersion(), p.payload(), computedAt));
            // Runs after a fresh insert as well, where it sets the same values again; for an
            // existing row it is the step that brings in the new version, payload and time.
            db.execute("UPDATE folder_predictions SET model_version = ?, payload = ?, computed_at = ?\n"
                       "WHERE folder_id = (SELECT id FROM folders WHERE path = ?) AND model_id = ?",
                       arguments(p.modelVersion(), p.payload(), computedAt, p.folderPath(), p.modelID()));
        }
    });
}

// Gives the predictions of just this folder, one model after the other; an unknown path gives an
// empty list.
std::vector<FolderPredictionRecord> FolderIndexDatabase::predictions(const std::string& path) {
    static const std::string sql = std::string(predictionSelect) + "folders.path = ? ORDER BY model_id";
    return read([&](Database& db) { return predictionRecords(db.fetchAll(sql, arguments(path))); });
}

std::vector<FolderPredictionRecord> FolderIndexDatabase::predictionsInSubtree(const std::string& root) {
    static const std::string sql =
        std::string(predictionSelect) + std::string(Mapper::subtreeCondition) + " ORDER BY folders.path, model_id";
    return read([&](Database& db) { return predictionRecords(db.fetchAll(sql, Mapper::subtreeValues(root))); });
}

// Lists folders, by path, whose prediction for `modelID` is missing, comes from another model
// version, or is older than the folder's last event or scan. A prediction computed at 100 is stale
// after a scan at 120, but not after one at 100. To read in pages, pass the last path received as
// `afterPath`; the comparison is strict, so that folder is not repeated.
std::vector<FolderRecord> FolderIndexDatabase::foldersNeedingPrediction(const std::string& modelID,
                                                                        const std::string& currentModelVersion,
                                                                        std::optional<std::ptrdiff_t> limit,
                                                                        const std::optional<std::string>& afterPath) {
    // The model test sits in the ON clause so that a folder with predictions from other models
    // only still comes through with NULLs; in the WHERE clause it would drop out. The parentheses
    // around the OR terms make the path condition added below apply to all of them.
    static const std::string head =
        "SELECT " + std::string(Mapper::folderColumns) +
        " FROM folders\n"
        "LEFT JOIN folder_predictions\n"
        "    ON folder_predictions.folder_id = folders.id AND folder_predictions.model_id = ?\n"
        "WHERE (folder_predictions.folder_id IS NULL\n"
        "   OR folder_predictions.model_version <> ?\n"
        "   OR COALESCE(folders.last_event_at, 0) > folder_predictions.computed_at\n"
        "   OR COALESCE(folders.last_scanned_at, 0) > folder_predictions.computed_at)";
    std::string sql = head;
    // Values must be added in the order of their marks: model, version, then the optional path and
    // limit.
    StatementArguments values = arguments(modelID, currentModelVersion);
    if (afterPath) {
        sql += " AND folders.path > ?";
        values.emplace_back(*afterPath);
    }
    sql += " ORDER BY folders.path";
    if (limit) {
        // SQLite reads a negative LIMIT as no limit, while 0 gives no rows.
        sql += " LIMIT ?";
        values.emplace_back(static_cast<std::int64_t>(*limit));
    }
    return read([&](Database& db) {
        std::vector<FolderRecord> records;
        for (const auto& row : db.fetchAll(sql, values)) {
            records.push_back(Mapper::folderRecord(row));
        }
        return records;
    });
}

// Adds paths to the rescan queue. INSERT OR IGNORE lets a path that is already waiting pass
// without an error.
void FolderIndexDatabase::addSubtreesNeedingRescan(const std::vector<std::string>& paths) {
    if (paths.empty()) {
        return;
    }
    write([&](Database& db) {
        for (const auto& path : paths) {
            db.execute("INSERT OR IGNORE INTO rescan_subtrees (path) VALUES (?)", arguments(path));
        }
    });
}

// Path order puts a folder ahead of those below it: "/a" comes before "/a/b".
std::vector<std::string> FolderIndexDatabase::subtreesNeedingRescan() {
    return read([](Database& db) {
        std::vector<std::string> paths;
        for (const auto& row : db.fetchAll("SELECT path FROM rescan_subtrees ORDER BY path")) {
            if (const std::string* path = row[0].text()) {
                paths.push_back(*path);
            }
        }
        return paths;
    });
}

// Removes just the entry with this exact path; queued folders below it keep their own entries.
void FolderIndexDatabase::removeSubtreeNeedingRescan(const std::string& path) {
    write([&](Database& db) { db.execute("DELETE FROM rescan_subtrees WHERE path = ?", arguments(path)); });
}

void FolderIndexDatabase::removeAllSubtreesNeedingRescan() {
    write([](Database& db) { db.execute("DELETE FROM rescan_subtrees", {}); });
}

// Lists the roots by path, disabled ones included. first_indexed_at may be absent, so it is passed
// on as an optional and not replaced by a date.
std::vector<MonitoredRootRecord> FolderIndexDatabase::monitoredRoots() {
    return read([](Database& db) {
        std::vector<MonitoredRootRecord> roots;
        for (const auto& row : db.fetchAll(
                 "SELECT path, is_enabled, needs_rescan, first_indexed_at FROM monitored_roots ORDER BY path")) {
            roots.emplace_back(Mapper::text(row, "path"), Mapper::integer(row, "is_enabled") != 0,
                               Mapper::integer(row, "needs_rescan") != 0,
                               Mapper::optionalDate(row, "first_indexed_at"));
        }
        return roots;
    });
}

// Inserts the root if it is new, then updates it in either case.
void FolderIndexDatabase::upsertMonitoredRoot(const MonitoredRootRecord& root) {
    write([&](Database& db) {
        db.execute("INSERT OR IGNORE INTO monitored_roots (path, is_enabled, needs_rescan, first_indexed_at) VALUES "
                   "(?, ?, ?, ?)",
                   arguments(root.path(), flag(root.isEnabled()), flag(root.needsRescan()),
                             optionalDate(root.firstIndexedAt())));
        // Both flags are overwritten, but first_indexed_at is filled only while it is NULL: with
        // 100 stored, an incoming 200 leaves 100. The insert above cannot do this, as it ignores a
        // root that exists.
        db.execute("UPDATE monitored_roots SET\n    is_enabled = ?,\n    needs_rescan = ?,\n"
                   "    first_indexed_at = COALESCE(first_indexed_at, ?)\nWHERE path = ?",
                   arguments(flag(root.isEnabled()), flag(root.needsRescan()), optionalDate(root.firstIndexedAt()),
                             root.path()));
    });
}

// Changes the flag alone. For a path that is not a monitored root the update matches nothing, and
// no row is made.
void FolderIndexDatabase::setNeedsRescan(bool needsRescan, const std::string& rootPath) {
    write([&](Database& db) {
        db.execute("UPDATE monitored_roots SET needs_rescan = ? WHERE path = ?",
                   arguments(flag(needsRescan), rootPath));
    });
}

} // namespace CapabilityFront
