// Folder rows from scans, event buckets and activity.
#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexDatabase.hpp>

#include <CapabilityFront/FolderIntelligenceIndexing/ExtensionBucket.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderRecordMapper.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/database/IndexAppState.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/FolderAnchor.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <unordered_set>

namespace CapabilityFront {

namespace {

using Platform::Foundation::Date;
using Platform::SQLite::arguments;
using Platform::SQLite::Database;
using Platform::SQLite::DatabaseValue;
using Platform::SQLite::Row;
using Platform::SQLite::StatementArguments;
namespace Mapper = FolderRecordMapper;

// Paths per id query in upsertFolders, so that a large scan stays within SQLite's limit on bound
// parameters.
constexpr std::size_t idLookupChunk = 500;

using Mapper::integerAt;

// Text that is absent is bound as NULL. As a parent path it then matches no row, since "path =
// NULL" is never true, and parent_id stays NULL.
DatabaseValue optionalText(const std::optional<std::string>& text) {
    return text ? DatabaseValue(*text) : DatabaseValue();
}

// Shared by the insert and the update below. The order must match that in which Mapper::scanValues
// gives its values, because they are bound by position.
constexpr std::array scanColumns = {"direct_file_count",
                                    "subdirectory_count",
                                    "total_size_bytes",
                                    "on_disk_size_bytes",
                                    "largest_file_size_bytes",
                                    "newest_child_modified_at",
                                    "oldest_child_modified_at",
                                    "created_at",
                                    "modified_at"};

/// A new row with every figure of the scan, bound as `scanValues` gives them followed by anchor and depth. A row
/// made whole at once spares the updates below, which keep a statement journal (and SQLCipher encrypts each page
/// that goes into it).
const std::string& fullRowInsert() {
    // Built once, on first use. `add` extends the column list and the marks together, so the two
    // cannot drift apart in number. The first mark is the parent's path, which the subquery turns
    // into an id, or into NULL when the parent has no row.
    static const std::string sql = [] {
        std::string text = "INSERT OR IGNORE INTO folders (parent_id";
        std::string values = "(SELECT id FROM folders AS parent WHERE parent.path = ?)";
        const auto add = [&](const std::string& column) {
            text += ", " + column;
            values += ", ?";
        };
        for (const char* column : scanColumns) {
            add(column);
        }
        for (const auto& column : extensionCountColumns()) {
            add(column);
        }
        for (const auto& column : extensionBytesColumns()) {
            add(column);
        }
        // last_scanned_at and path come in the same order as at the end of the update statement,
        // with anchor and depth last. That lets upsertFolders use one value list for both, cutting
        // off the last two for the update.
        for (const char* column : {"last_scanned_at", "path", "anchor_path", "feature_depth"}) {
            add(column);
        }
        return text + ")\nVALUES (" + values + ")";
    }();
    return sql;
}

/// The scan's figures for an existing row, bound as `scanValues` gives them.
const std::string& fullRowUpdate() {
    // Takes the same marks in the same order as the insert, up to the path, which here selects the
    // row. Anchor and depth are absent because upsertFolders updates them separately.
    static const std::string sql = [] {
        std::string text =
            "UPDATE folders SET\n    parent_id = (SELECT id FROM folders AS parent WHERE parent.path = ?),\n";
        for (const char* column : scanColumns) {
            text += "    " + std::string(column) + " = ?,\n";
        }
        for (const auto& column : extensionCountColumns()) {
            text += "    " + column + " = ?,\n";
        }
        for (const auto& column : extensionBytesColumns()) {
            text += "    " + column + " = ?,\n";
        }
        text += "    last_scanned_at = ?\nWHERE path = ?";
        return text;
    }();
    return sql;
}

// `tail` is joined on directly, so it must begin with a space.
std::string folderSelect(std::string_view tail) {
    return "SELECT " + std::string(Mapper::folderColumns) + std::string(tail);
}

/// Books `delta` bytes of size change on the folder at `path` in the bucket `epoch`, making the bucket row when
/// it is missing.
void bookSizeDelta(Database& db, const std::string& path, std::int64_t delta, std::int64_t epoch) {
    // A new bucket row takes the delta as it is made; only an existing one needs the (journalled) update.
    db.execute("INSERT OR IGNORE INTO folder_events (folder_id, bucket_epoch, size_delta_bytes) VALUES ((SELECT id "
               "FROM folders WHERE path = ?), ?, ?)",
               arguments(path, epoch, delta));
    // A count other than 0 means the insert made the row with the delta already in it; going on to
    // the update would book it twice.
    if (db.changesCount() != 0) {
        return;
    }
    // Adds to what the bucket holds: with 200 stored, a delta of 300 gives 500.
    db.execute("UPDATE folder_events SET size_delta_bytes = size_delta_bytes + ? WHERE folder_id = (SELECT id FROM "
               "folders WHERE path = ?) AND bucket_epoch = ?",
               arguments(delta, path, epoch));
}

// Makes the marks for an IN list: 3 gives "?, ?, ?".
std::string placeholders(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += i == 0 ? "?" : ", ?";
    }
    return text;
}

/// `a - b` in wrapping 64-bit arithmetic, as signed sizes subtract.
std::int64_t difference(std::int64_t a, std::int64_t b) {
    // Signed overflow is undefined in C++, whereas unsigned subtraction wraps, so the detour
    // through unsigned gives a defined result for any pair.
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
}

std::vector<FolderRecord> folderRecords(const std::vector<Row>& rows) {
    std::vector<FolderRecord> records;
    records.reserve(rows.size());
    for (const auto& row : rows) {
        records.push_back(Mapper::folderRecord(row));
    }
    return records;
}

} // namespace

// Writes the scanned folders and returns the row id for each path. Anchors and depths are worked
// out before the write begins, and the ids are read after it, so they cover new and existing rows
// alike. With a bucket epoch given, each change in total size is also booked as an event delta.
std::unordered_map<std::string, std::int64_t>
FolderIndexDatabase::upsertFolders(const std::vector<FolderScanRecord>& records, Date scannedAt,
                                   std::optional<std::int64_t> sizeDeltaBucketEpoch) {
    if (records.empty()) {
        return {};
    }
    // `record` points into the caller's vector, which outlives the call. The two depths differ in
    // use: featureDepth comes from the canonical path and is stored, while rawDepth comes from the
    // real path and serves only the sort.
    struct Prepared {
        const FolderScanRecord* record;
        std::string anchorPath;
        std::int64_t featureDepth;
        std::int64_t rawDepth;
    };
    std::vector<Prepared> prepared;
    prepared.reserve(records.size());
    for (const auto& record : records) {
        const std::string canonical = featureKeyDeriver_.canonicalizer().canonicalize(record.path());
        prepared.push_back({&record, FolderAnchor::anchorPath(canonical), Mapper::pathDepth(canonical),
                            Mapper::pathDepth(record.path())});
    }
    // Parents before children, so that each child finds its parent's row.
    std::ranges::stable_sort(prepared, {}, &Prepared::rawDepth);

    write([&](Database& db) {
        for (const auto& p : prepared) {
            const std::string& path = p.record->path();
            // Stays 0 for a folder without a row, so its whole size counts as growth. The old size
            // has to be read before the statements below overwrite it.
            std::int64_t previousSize = 0;
            if (sizeDeltaBucketEpoch) {
                if (auto row = db.fetchOne("SELECT total_size_bytes FROM folders WHERE path = ?", arguments(path))) {
                    previousSize = integerAt(*row, 0);
                }
            }
            StatementArguments values = Mapper::scanValues(*p.record, scannedAt);
            values.emplace_back(p.anchorPath);
            values.emplace_back(p.featureDepth);
            db.execute(fullRowInsert(), values);
            // No change means that the path already has a row and the insert was ignored, so the
            // scan's figures go in by update.
            if (db.changesCount() == 0) {
                // Drops anchor and depth from the end, leaving just the values fullRowUpdate
                // binds.
                values.resize(values.size() - 2);
                // The extra condition leaves the row untouched when both values are already right,
                // which spares a write on a repeated scan. Numbered parameters let each value be
                // bound once and used twice.
                db.execute("UPDATE folders SET anchor_path = ?1, feature_depth = ?2\n"
                           "WHERE path = ?3 AND (anchor_path <> ?1 OR feature_depth <> ?2)",
                           arguments(p.anchorPath, p.featureDepth, path));
                db.execute(fullRowUpdate(), values);
            }
            if (sizeDeltaBucketEpoch) {
                // Going from 1000 to 1500 books 500, and from 1500 to 1000 books -500. An
                // unchanged size books nothing, so no empty bucket row is made.
                const std::int64_t delta = difference(p.record->totalSizeBytes(), previousSize);
                if (delta != 0) {
                    bookSizeDelta(db, path, delta, *sizeDeltaBucketEpoch);
                }
            }
        }
    });

    // A path that occurs twice in `records` has one entry in the map. Rows are matched by the path
    // they return, since an IN query promises no order.
    return read([&](Database& db) {
        std::unordered_map<std::string, std::int64_t> ids;
        ids.reserve(records.size());
        for (std::size_t start = 0; start < records.size(); start += idLookupChunk) {
            const std::size_t count = std::min(idLookupChunk, records.size() - start);
            StatementArguments paths;
            paths.reserve(count);
            for (std::size_t i = start; i < start + count; ++i) {
                paths.emplace_back(records[i].path());
            }
            for (const auto& row :
                 db.fetchAll("SELECT id, path FROM folders WHERE path IN (" + placeholders(count) + ")", paths)) {
                if (const std::string* path = row[1].text()) {
                    ids[*path] = integerAt(row, 0);
                }
            }
        }
        return ids;
    });
}

// Deletes the rows of a subtree. When an epoch is given, the lost size is booked on the parent
// folder, because the folder itself is about to go.
void FolderIndexDatabase::deleteSubtree(const std::string& path, std::optional<std::int64_t> sizeDeltaBucketEpoch) {
    static const std::string removedSize =
        "SELECT COALESCE(SUM(total_size_bytes), 0) FROM folders WHERE " + std::string(Mapper::subtreeCondition);
    static const std::string deletion = "DELETE FROM folders WHERE " + std::string(Mapper::subtreeCondition);
    write([&](Database& db) {
        const auto parent = Mapper::parentPath(path);
        // Booking needs a parent path and a row for it, as the event bucket hangs on the parent's
        // id. If either is missing, the deletion still goes ahead without it.
        if (sizeDeltaBucketEpoch && parent &&
            db.fetchOne("SELECT total_size_bytes FROM folders WHERE path = ?", arguments(*parent))) {
            // The sum must be taken before the deletion, while the rows are still there.
            const auto row = db.fetchOne(removedSize, Mapper::subtreeValues(path));
            const std::int64_t removed = row ? integerAt(*row, 0) : 0;
            if (removed != 0) {
                // Subtracting from 0 turns the removed size into a loss: 4096 removed bytes are
                // booked as -4096.
                bookSizeDelta(db, *parent, difference(0, removed), *sizeDeltaBucketEpoch);
            }
        }
        db.execute(deletion, Mapper::subtreeValues(path));
    });
}

// Sets the byte columns of all extension buckets to 0 in subtree rows where they were never
// filled. bytes_code stands for the whole set: a row where it is not NULL keeps all its values.
void FolderIndexDatabase::zeroMissingExtensionBytes(const std::string& path) {
    static const std::string sql = [] {
        std::string text = "UPDATE folders SET ";
        bool first = true;
        for (const auto& column : extensionBytesColumns()) {
            text += (first ? "" : ", ") + column + " = 0";
            first = false;
        }
        return text + "\nWHERE bytes_code IS NULL AND " + std::string(Mapper::subtreeCondition);
    }();
    write([&](Database& db) { db.execute(sql, Mapper::subtreeValues(path)); });
}

// Looks up a single folder by its path; nullopt means that it has no row.
std::optional<FolderRecord> FolderIndexDatabase::folder(const std::string& path) {
    static const std::string sql = folderSelect(" FROM folders WHERE path = ?");
    return read([&](Database& db) -> std::optional<FolderRecord> {
        auto row = db.fetchOne(sql, arguments(path));
        return row ? std::optional(Mapper::folderRecord(*row)) : std::nullopt;
    });
}

std::optional<FolderRecord> FolderIndexDatabase::folderWithID(std::int64_t id) {
    static const std::string sql = folderSelect(" FROM folders WHERE id = ?");
    return read([&](Database& db) -> std::optional<FolderRecord> {
        auto row = db.fetchOne(sql, arguments(id));
        return row ? std::optional(Mapper::folderRecord(*row)) : std::nullopt;
    });
}

// Returns the rows of a subtree in path order, so a folder comes ahead of its descendants.
std::vector<FolderRecord> FolderIndexDatabase::folders(const std::string& subtreeRoot) {
    static const std::string sql =
        folderSelect(" FROM folders WHERE " + std::string(Mapper::subtreeCondition) + " ORDER BY path");
    return read([&](Database& db) { return folderRecords(db.fetchAll(sql, Mapper::subtreeValues(subtreeRoot))); });
}

// Finds a folder whatever the case of its path, but only if the match is unique. NOCASE folds
// ASCII letters only, so paths that differ in the case of an accented letter do not match.
std::optional<FolderRecord> FolderIndexDatabase::folderIgnoringCase(const std::string& path) {
    static const std::string sql = folderSelect(" FROM folders WHERE path = ? COLLATE NOCASE LIMIT 2");
    return read([&](Database& db) -> std::optional<FolderRecord> {
        const auto rows = db.fetchAll(sql, arguments(path));
        // LIMIT 2 is enough to tell one match from several. With both "/Docs" and "/docs" in the
        // index the answer is nullopt, not an arbitrary one of them.
        return rows.size() == 1 ? std::optional(Mapper::folderRecord(rows.front())) : std::nullopt;
    });
}

// True if the folder or anything below it has a row, so a path without a row of its own can still
// pass. For "/a" the range from "/a/" up to "/a0" takes in "/a/b" but not "/ab". LIMIT 1 ends the
// search at the first hit.
bool FolderIndexDatabase::hasFolder(const std::string& atOrUnder) {
    return read([&](Database& db) {
        return db
            .fetchOne("SELECT 1 FROM folders WHERE path = ?1 OR (path >= ?1 || '/' AND path < ?1 || '0') LIMIT 1",
                      arguments(atOrUnder))
            .has_value();
    });
}

namespace {

std::optional<std::int64_t> pragmaFigure(Database& db, std::string_view name) {
    auto row = db.fetchOne("PRAGMA " + std::string(name));
    if (!row || row->count() == 0) {
        return std::nullopt;
    }
    return integerAt(*row, 0);
}

// Multiplies a page count by the page size: 250 pages of 4096 bytes give 1024000. If either figure
// is unavailable there is no result, which callers can tell from a size of 0.
std::optional<std::uint64_t> pageProduct(Database& db, std::string_view countPragma) {
    const auto count = pragmaFigure(db, countPragma);
    const auto size = pragmaFigure(db, "page_size");
    if (!count || !size) {
        return std::nullopt;
    }
    const std::int64_t product = *count * *size;
    // A negative product becomes 0, since the conversion to unsigned would turn it into a huge
    // size.
    return product < 0 ? 0 : static_cast<std::uint64_t>(product);
}

} // namespace

std::optional<std::ptrdiff_t> FolderIndexDatabase::folderCount() {
    return read([](Database& db) -> std::optional<std::ptrdiff_t> {
        auto row = db.fetchOne("SELECT COUNT(*) FROM folders");
        return row ? std::optional(static_cast<std::ptrdiff_t>(integerAt(*row, 0))) : std::nullopt;
    });
}

// Counts all pages of the database, the unused ones included, so deleting rows does not by itself
// lower it.
std::optional<std::uint64_t> FolderIndexDatabase::databaseSizeBytes() {
    return read([](Database& db) { return pageProduct(db, "page_count"); });
}

// Bytes in pages on SQLite's free list. They are part of databaseSizeBytes and are used again by
// later inserts.
std::optional<std::uint64_t> FolderIndexDatabase::freePageBytes() {
    return read([](Database& db) { return pageProduct(db, "freelist_count"); });
}

// Adds event counts to their buckets, makes rows for folders not yet indexed, widens the folders'
// event times and stores the checkpoint. All of it happens in one write call, so the checkpoint
// goes in along with the events it stands for. Deltas may repeat a folder or a bucket, as counts
// are added and not replaced.
void FolderIndexDatabase::appendEventBuckets(const std::vector<EventBucketDelta>& deltas,
                                             const FolderIndexCheckpoint& checkpoint) {
    // A folder known only from events has no scan figures yet. Its extension byte columns start at
    // 0 and not NULL, the value that zeroMissingExtensionBytes would give them.
    static const std::string insertRow = [] {
        std::string text = "INSERT OR IGNORE INTO folders (path, parent_id, anchor_path, feature_depth";
        std::string zeros;
        for (const auto& column : extensionBytesColumns()) {
            text += ", " + column;
            zeros += ", 0";
        }
        return text + ")\nVALUES (?, (SELECT id FROM folders WHERE path = ?), ?, ?" + zeros + ")";
    }();
    // `path` points into `deltas`, as do the views in `seen` and `spans`, so the caller's vector
    // must stay unchanged throughout the call.
    struct NewRow {
        const std::string* path;
        std::string anchorPath;
        std::int64_t featureDepth;
        std::int64_t rawDepth;
    };
    std::vector<NewRow> newRows;
    std::unordered_set<std::string_view> seen;
    for (const auto& delta : deltas) {
        // A folder with several buckets is prepared once, at its first delta.
        if (!seen.insert(delta.folderPath()).second) {
            continue;
        }
        const std::string canonical = featureKeyDeriver_.canonicalizer().canonicalize(delta.folderPath());
        newRows.push_back({&delta.folderPath(), FolderAnchor::anchorPath(canonical), Mapper::pathDepth(canonical),
                           Mapper::pathDepth(delta.folderPath())});
    }
    // Shallow paths go first, so that a new parent has its row before the parent_id subquery of a
    // new child looks for it.
    std::ranges::stable_sort(newRows, {}, &NewRow::rawDepth);

    write([&](Database& db) {
        // Refuses a checkpoint that lies behind the stored one, before anything is changed. With
        // 500 stored, 499 throws and 500 passes. Event ids are compared only within the same
        // volume, so a different volume UUID passes with any id.
        if (const auto stored = IndexAppState::checkpoint(db); stored &&
                                                               stored->volumeUUID() == checkpoint.volumeUUID() &&
                                                               checkpoint.lastEventID() < stored->lastEventID()) {
            throw FolderIndexDatabaseError::staleCheckpoint();
        }
        for (const auto& row : newRows) {
            // For folders that already have a row the insert is ignored, so their anchor, depth
            // and scan figures stay as they are.
            db.execute(insertRow, arguments(*row.path, optionalText(Mapper::parentPath(*row.path)), row.anchorPath,
                                            row.featureDepth));
        }
        // Earliest and latest bucket per folder in this batch, gathered so that each folder's
        // event times need a single update.
        std::map<std::string_view, std::pair<std::int64_t, std::int64_t>> spans;
        for (const auto& delta : deltas) {
            const auto& c = delta.counters();
            // Makes sure the bucket row exists, so that the update below has something to add to.
            db.execute("INSERT OR IGNORE INTO folder_events (folder_id, bucket_epoch) VALUES ((SELECT id FROM folders "
                       "WHERE path = ?), ?)",
                       arguments(delta.folderPath(), delta.bucketEpoch()));
            db.execute("UPDATE folder_events SET\n    events = events + ?,\n    writes = writes + ?,\n"
                       "    deletes = deletes + ?,\n    renames = renames + ?,\n"
                       "    bytes_written = bytes_written + ?\n"
                       "WHERE folder_id = (SELECT id FROM folders WHERE path = ?) AND bucket_epoch = ?",
                       arguments(c.events, c.writes, c.deletes, c.renames, c.bytesWritten, delta.folderPath(),
                                 delta.bucketEpoch()));
            // A first delta sets both ends to its own bucket; later ones only widen the span.
            // Buckets 7200, 3600 and 10800 end up as 3600 to 10800, whatever their order.
            auto [span, inserted] = spans.try_emplace(delta.folderPath(), delta.bucketEpoch(), delta.bucketEpoch());
            if (!inserted) {
                span->second.first = std::min(span->second.first, delta.bucketEpoch());
                span->second.second = std::max(span->second.second, delta.bucketEpoch());
            }
        }
        for (const auto& [path, span] : spans) {
            // With two arguments MIN and MAX compare values within the row and give NULL if either
            // is NULL, so COALESCE puts in the new value for a folder without events so far.
            // Stored times only ever widen: an older batch does not move last_event_at back.
            db.execute("UPDATE folders SET\n    first_event_at = MIN(COALESCE(first_event_at, ?1), ?1),\n"
                       "    last_event_at = MAX(COALESCE(last_event_at, ?2), ?2)\nWHERE path = ?3",
                       arguments(span.first, span.second, path));
        }
        // Comes last, after every count has been added, so an exception from an earlier statement
        // means that this line is not reached.
        IndexAppState::storeCheckpoint(db, checkpoint);
    });
}

// Returns a folder's buckets from oldest to newest. `since` is inclusive; without it the whole
// history is returned.
std::vector<EventBucketRecord> FolderIndexDatabase::eventBuckets(std::int64_t folderID,
                                                                 std::optional<std::int64_t> since) {
    static constexpr std::string_view head =
        "SELECT folder_id, bucket_epoch, events, writes, deletes, renames, bytes_written, size_delta_bytes\n"
        "FROM folder_events WHERE folder_id = ?";
    static const std::string all = std::string(head) + " ORDER BY bucket_epoch";
    static const std::string fromSince = std::string(head) + " AND bucket_epoch >= ? ORDER BY bucket_epoch";
    return read([&](Database& db) {
        const auto rows =
            since ? db.fetchAll(fromSince, arguments(folderID, *since)) : db.fetchAll(all, arguments(folderID));
        std::vector<EventBucketRecord> buckets;
        buckets.reserve(rows.size());
        for (const auto& row : rows) {
            using Mapper::integer;
            // Columns are read by name, but EventCounters is filled by position: events, writes,
            // deletes, renames, bytes written.
            buckets.emplace_back(integer(row, "folder_id"), integer(row, "bucket_epoch"),
                                 EventCounters{integer(row, "events"), integer(row, "writes"), integer(row, "deletes"),
                                               integer(row, "renames"), integer(row, "bytes_written")},
                                 integer(row, "size_delta_bytes"));
        }
        return buckets;
    });
}

// Returns one total per standard window, in the order of those windows. Aggregates over no events
// still give a row of zeros, so a quiet window has its entry too. The time bounds are parameters 4
// and 5, so subtreeValues has to supply exactly the first three. CROSS JOIN makes SQLite start
// from the folders of the subtree and then fetch their events.
std::vector<ActivityTotals> FolderIndexDatabase::activity(const std::string& subtreeRoot, Date now) {
    static const std::string sql =
        "SELECT COALESCE(SUM(e.events), 0), COALESCE(SUM(e.writes), 0), COALESCE(SUM(e.deletes), 0), "
        "COALESCE(SUM(e.bytes_written), 0)\nFROM folders f CROSS JOIN folder_events e ON e.folder_id = f.id\nWHERE " +
        std::string(Mapper::subtreeCondition) + " AND e.bucket_epoch >= ?4 AND e.bucket_epoch < ?5";
    // Taken once, so all windows are measured from the same second.
    const auto nowSeconds = static_cast<std::int64_t>(std::floor(now.timeIntervalSince1970()));
    return read([&](Database& db) {
        // One snapshot for all windows keeps the totals comparable: events written between two
        // queries cannot show up in one window and be missing from another that covers the same
        // time.
        return readInSnapshot(db, [&](Database& snapshot) {
            std::vector<ActivityTotals> totals;
            for (const DayWindow window : ActivityTotals::standardWindows()) {
                // The end of the range is exclusive, so a bucket that starts exactly there is not
                // counted.
                const auto range = ActivityTotals::bucketRange(window, nowSeconds);
                StatementArguments values = Mapper::subtreeValues(subtreeRoot);
                values.emplace_back(range.start);
                values.emplace_back(range.end);
                const auto row = snapshot.fetchOne(sql, values);
                totals.emplace_back(window.closed(), row ? integerAt(*row, 0) : 0, row ? integerAt(*row, 1) : 0,
                                    row ? integerAt(*row, 2) : 0, row ? integerAt(*row, 3) : 0);
            }
            return totals;
        });
    });
}

} // namespace CapabilityFront
