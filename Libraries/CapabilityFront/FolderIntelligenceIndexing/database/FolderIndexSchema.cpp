/*
 * Holds the SQLite schema of the folder index as data: the statements that create tables and
 * indexes, and the columns to add to tables created without them. The folders table is assembled
 * from fixed columns plus the extension column lists, while the other tables are plain text.
 * Because creation skips a table that already exists, a new column has to appear both in its
 * CREATE text and in the migrations to reach new and existing databases alike.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexSchema.hpp>

#include <CapabilityFront/FolderIntelligenceIndexing/ExtensionBucket.hpp>

namespace CapabilityFront::FolderIndexSchema {

namespace {

std::string foldersTable() {
    std::vector<std::string> columns = {
        "id INTEGER PRIMARY KEY",
        "path TEXT NOT NULL UNIQUE",
        "parent_id INTEGER REFERENCES folders(id) ON DELETE SET NULL",
        "direct_file_count INTEGER NOT NULL DEFAULT 0",
        "subdirectory_count INTEGER NOT NULL DEFAULT 0",
        "total_size_bytes INTEGER NOT NULL DEFAULT 0",
        "on_disk_size_bytes INTEGER",
        "largest_file_size_bytes INTEGER NOT NULL DEFAULT 0",
        "newest_child_modified_at REAL",
        "oldest_child_modified_at REAL",
        "created_at REAL",
        "modified_at REAL",
    };
    // Counts start at 0, whereas the byte columns below have no default and stay NULL until a
    // value is written.
    for (const auto& column : extensionCountColumns()) {
        columns.push_back(column + " INTEGER NOT NULL DEFAULT 0");
    }
    for (const auto& column : extensionBytesColumns()) {
        columns.push_back(column + " INTEGER");
    }
    // The aggregate SQL reads "lifetime_" plus each of its counter words, so a new counter word
    // needs a column here as well, or that statement fails to prepare.
    for (const char* column : {"lifetime_events", "lifetime_writes", "lifetime_deletes", "lifetime_renames",
                               "lifetime_bytes_written", "lifetime_size_delta_bytes"}) {
        columns.push_back(std::string(column) + " INTEGER NOT NULL DEFAULT 0");
    }
    // These carry their own types. anchor_path and feature_depth are NOT NULL without a default,
    // so every insert must supply both.
    for (const char* column : {"first_event_at INTEGER", "last_event_at INTEGER", "last_scanned_at REAL",
                               "anchor_path TEXT NOT NULL", "feature_depth INTEGER NOT NULL"}) {
        columns.emplace_back(column);
    }
    std::string sql = "CREATE TABLE IF NOT EXISTS folders (\n";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // SQL allows no comma after the last column, so the last entry ends with a bare newline.
        sql += "    " + columns[i] + (i + 1 < columns.size() ? ",\n" : "\n");
    }
    sql += ")";
    return sql;
}

} // namespace

// The list is in running order: a table comes before its indexes, and folders before the tables
// that refer to it. IF NOT EXISTS lets the whole list run again on an existing database. The ON
// DELETE actions take effect just on connections where SQLite's foreign key enforcement is on.
const std::vector<std::string>& statements() {
    static const std::vector<std::string> all = {
        foldersTable(),
        "CREATE INDEX IF NOT EXISTS folders_parent_id_idx ON folders(parent_id)",
        "CREATE INDEX IF NOT EXISTS folders_anchor_path_idx ON folders(anchor_path)",
        "CREATE TABLE IF NOT EXISTS folder_events (\n"
        "    folder_id INTEGER NOT NULL REFERENCES folders(id) ON DELETE CASCADE,\n"
        "    bucket_epoch INTEGER NOT NULL,\n"
        "    events INTEGER NOT NULL DEFAULT 0,\n"
        "    writes INTEGER NOT NULL DEFAULT 0,\n"
        "    deletes INTEGER NOT NULL DEFAULT 0,\n"
        "    renames INTEGER NOT NULL DEFAULT 0,\n"
        "    bytes_written INTEGER NOT NULL DEFAULT 0,\n"
        "    size_delta_bytes INTEGER NOT NULL DEFAULT 0,\n"
        "    PRIMARY KEY (folder_id, bucket_epoch)\n"
        ") WITHOUT ROWID",
        "CREATE INDEX IF NOT EXISTS folder_events_bucket_epoch_idx ON folder_events(bucket_epoch)",
        "CREATE TABLE IF NOT EXISTS monitored_roots (\n"
        "    id INTEGER PRIMARY KEY,\n"
        "    path TEXT NOT NULL UNIQUE,\n"
        "    is_enabled INTEGER NOT NULL DEFAULT 1,\n"
        "    needs_rescan INTEGER NOT NULL DEFAULT 0,\n"
        "    first_indexed_at REAL\n"
        ")",
        "CREATE TABLE IF NOT EXISTS app_state (\n"
        "    key TEXT PRIMARY KEY,\n"
        "    value TEXT NOT NULL\n"
        ") WITHOUT ROWID",
        "CREATE TABLE IF NOT EXISTS rescan_subtrees (\n"
        "    path TEXT PRIMARY KEY\n"
        ") WITHOUT ROWID",
        "CREATE TABLE IF NOT EXISTS folder_predictions (\n"
        "    folder_id INTEGER NOT NULL REFERENCES folders(id) ON DELETE CASCADE,\n"
        "    model_id TEXT NOT NULL,\n"
        "    model_version TEXT NOT NULL,\n"
        "    payload TEXT NOT NULL,\n"
        "    computed_at REAL NOT NULL,\n"
        "    PRIMARY KEY (folder_id, model_id)\n"
        ") WITHOUT ROWID",
    };
    return all;
}

// Each entry names a table, a column and the column's declaration. A fresh database already has
// these columns from its CREATE text, and SQLite rejects adding a column twice, so an entry may be
// applied just where the column is absent.
const std::array<Migration, 13>& migrations() {
    // SQLite adds a NOT NULL column only with a non-null default, hence DEFAULT 0 on the two size
    // deltas; the nullable ones read as NULL in existing rows. The length is part of the type, so
    // a further entry needs a larger number here and in the return type.
    static constexpr std::array<Migration, 13> all = {{
        {"folders", "on_disk_size_bytes", "INTEGER"},
        {"folder_events", "size_delta_bytes", "INTEGER NOT NULL DEFAULT 0"},
        {"folders", "lifetime_size_delta_bytes", "INTEGER NOT NULL DEFAULT 0"},
        {"folders", "bytes_code", "INTEGER"},
        {"folders", "bytes_document", "INTEGER"},
        {"folders", "bytes_media_image", "INTEGER"},
        {"folders", "bytes_media_video", "INTEGER"},
        {"folders", "bytes_media_audio", "INTEGER"},
        {"folders", "bytes_text", "INTEGER"},
        {"folders", "bytes_compressed", "INTEGER"},
        {"folders", "bytes_system", "INTEGER"},
        {"folders", "bytes_app", "INTEGER"},
        {"folders", "bytes_other", "INTEGER"},
    }};
    return all;
}

} // namespace CapabilityFront::FolderIndexSchema
