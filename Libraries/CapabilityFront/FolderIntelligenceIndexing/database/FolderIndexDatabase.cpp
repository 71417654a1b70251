/*
 * Opens the encrypted index, either for writing through `bootstrap` or read-only through
 * `openReadOnly`, and serves the small state values kept in it. Both ways check the key length,
 * open the file, set the key, prove it with a first read and then deal with the schema. The
 * connection becomes usable through `queue_` only once all of that has succeeded. The checkpoint
 * and date methods go through `read` and `write` to `IndexAppState`, and the queue throws "not
 * open" until one of the two ways has set it.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexDatabase.hpp>

#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexReadError.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexSchema.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/database/IndexAppState.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/database/RealHomeDirectory.hpp>

#include <Platform/SQLite/DatabaseError.hpp>

#include <sys/statvfs.h>

#include <filesystem>
#include <fstream>

namespace CapabilityFront {

namespace {

using Platform::Foundation::Data;
using Platform::Foundation::Date;
using Platform::Foundation::URL;
using Platform::SQLite::Database;
using Platform::SQLite::DatabaseError;
using Platform::SQLite::DatabaseQueue;

constexpr std::size_t keyLength = 32;
constexpr int notADatabase = 26;   // SQLITE_NOTADB
constexpr int cannotOpenCode = 14; // SQLITE_CANTOPEN

/// Runs a statement that gives one row (a pragma or a count), stepping it once.
void query(Database& db, std::string_view sql) {
    auto statement = db.makeStatement(sql);
    statement->bind({});
    (void)statement->step();
}

// Asks about the parent folder, so it works before the database file exists. The free blocks open
// to ordinary users are multiplied by the fragment size: 1000 blocks of 4096 give 4,096,000 bytes.
// None when the system call fails.
std::optional<std::uint64_t> volumeAvailableBytes(const URL& url) {
    struct statvfs info {};
    if (statvfs(url.deletingLastPathComponent().filePath().c_str(), &info) != 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(info.f_bavail) * static_cast<std::uint64_t>(info.f_frsize);
}

/// Marks the folder as one that backups leave out, once.
void markExcludedFromBackup(const std::filesystem::path& folder) {
    const auto tag = folder / FolderIndexDatabase::backupExclusionFileName;
    if (std::filesystem::exists(tag)) {
        return;
    }
    std::ofstream file(tag, std::ios::binary | std::ios::trunc);
    file << FolderIndexDatabase::backupExclusionSignature << "\n"
         << "# This folder holds a rebuildable index and is left out of backups.\n";
    // Closed before the test because the text may still sit in the stream's buffer; a full disk
    // might show up only when it is flushed.
    file.close();
    if (!file) {
        throw std::filesystem::filesystem_error("Cannot write the backup exclusion marker", tag,
                                                std::make_error_code(std::errc::io_error));
    }
}

// The order matters: the key comes before anything that reads the file, the timeout before the
// first read, and the tables before the migrations that look for columns in them.
void configureReadWrite(Database& db, const Data& key) {
    try {
        db.key(key.bytes());
    } catch (const DatabaseError&) {
        throw FolderIndexDatabaseError::keyRejected();
    }
    // Set ahead of the first read, so that a lock held by another connection is waited on for up
    // to 5 seconds instead of failing at once.
    query(db, "PRAGMA busy_timeout = 5000");
    try {
        // Setting a key does not test it. This count makes SQLite read the file, and a wrong key
        // shows up here.
        query(db, "SELECT count(*) FROM sqlite_master");
    } catch (const DatabaseError& error) {
        // Only "not a database" means the key is wrong; a busy or failing file keeps its own error, so that the
        // index is not thrown away over a passing lock.
        if (error.resultCode() == notADatabase) {
            throw FolderIndexDatabaseError::keyRejected();
        }
        throw;
    }
    query(db, "PRAGMA journal_mode = WAL");
    // SQLite keeps this setting per connection and not in the file, so it is needed at every
    // opening.
    query(db, "PRAGMA foreign_keys = ON");

    try {
        for (const auto& statement : FolderIndexSchema::statements()) {
            db.execute(statement);
        }
        // A column that already exists is skipped, which lets the list run at every opening and
        // add only what is absent.
        for (const auto& migration : FolderIndexSchema::migrations()) {
            if (db.columnExists(migration.table, migration.column)) {
                continue;
            }
            db.execute("ALTER TABLE " + std::string(migration.table) + " ADD COLUMN " + std::string(migration.column) +
                       " " + std::string(migration.declaration));
            // Rows of an older shape lack figures a full scan fills in: make the next full scan due at once.
            if (IndexAppState::value(db, AppStateKey::lastFullScanAt)) {
                // Only a stored date is reset; an index without one is left without one.
                IndexAppState::setValue(db, AppStateKey::lastFullScanAt, "0");
            }
        }
    } catch (const DatabaseError&) {
        throw FolderIndexDatabaseError::tableCreationFailed(db.lastErrorMessage());
    }
}

// Sets and proves the key as the writing path does, but changes nothing in the file and reports
// through `FolderIndexReadError`.
void configureReadOnly(Database& db, const Data& key) {
    try {
        db.key(key.bytes());
    } catch (const DatabaseError&) {
        throw FolderIndexReadError::keyRejected();
    }
    try {
        query(db, "PRAGMA busy_timeout = 5000");
        try {
            query(db, "SELECT count(*) FROM sqlite_master");
        } catch (const DatabaseError& error) {
            if (error.resultCode() == notADatabase) {
                throw FolderIndexReadError::keyRejected();
            }
            throw FolderIndexReadError::cannotOpen(error.resultCode());
        }
        for (const auto& migration : FolderIndexSchema::migrations()) {
            // A read-only connection cannot add a column, so an older table is refused here
            // instead of failing later inside a query. A table that does not exist at all is let
            // through.
            if (db.tableExists(migration.table) && !db.columnExists(migration.table, migration.column)) {
                throw FolderIndexReadError::schemaTooOld();
            }
        }
    } catch (const DatabaseError&) {
        throw FolderIndexReadError::cannotOpen(db.lastErrorCode());
    }
}

/// The provider of a read-only store: the URL and key it was opened with.
class ReadOnlyInfo final : public FolderIndexDatabaseInfoProviding {
public:
    ReadOnlyInfo(URL url, Data key) : url_(std::move(url)), key_(std::move(key)) {}
    [[nodiscard]] URL databaseURL() const override { return url_; }
    [[nodiscard]] Data databaseKey() const override { return key_; }

private:
    URL url_;
    Data key_;
};

} // namespace

// Opens nothing yet. An empty `availableDiskBytes` falls back to asking the volume itself; passing
// a function replaces that answer.
FolderIndexDatabase::FolderIndexDatabase(std::shared_ptr<const FolderIndexDatabaseInfoProviding> infoProvider,
                                         AvailableDiskBytes availableDiskBytes)
    : infoProvider_(std::move(infoProvider)), featureKeyDeriver_(HomeDirectoryCanonicalizer(realHomeDirectoryPath())),
      availableDiskBytes_(availableDiskBytes ? std::move(availableDiskBytes)
                                             : AvailableDiskBytes(volumeAvailableBytes)) {}

FolderIndexDatabase::~FolderIndexDatabase() = default;

std::shared_ptr<FolderIndexDatabase> FolderIndexDatabase::openReadOnly(const URL& url, const Data& key) {
    const std::filesystem::path path = url.filePath();
    std::error_code error;
    // With an error code this overload answers false instead of throwing, so a path that cannot be
    // examined is reported as missing too.
    if (!std::filesystem::exists(path, error)) {
        throw FolderIndexReadError::missing();
    }
    // An empty key would read the file unencrypted: only a full key is tried.
    if (key.size() != keyLength) {
        throw FolderIndexReadError::keyRejected();
    }
    std::unique_ptr<Database> db;
    try {
        db = Database::openUnconfigured(path, Database::OpenMode::readOnly);
    } catch (const DatabaseError&) {
        throw FolderIndexReadError::cannotOpen(cannotOpenCode);
    }
    auto queue = std::make_unique<DatabaseQueue>(std::move(db));
    queue->inDatabase([&](Database& connection) { configureReadOnly(connection, key); });
    auto store = std::make_shared<FolderIndexDatabase>(std::make_shared<ReadOnlyInfo>(url, key));
    // Set directly instead of through `bootstrap`. While it is set, a call to `bootstrap` returns
    // at once and the store stays read-only.
    store->queue_ = std::move(queue);
    return store;
}

// Does nothing when already open. The lock is held throughout, so two threads cannot both create
// and configure the file.
void FolderIndexDatabase::bootstrap() {
    std::lock_guard lock(mutex_);
    if (queue_) {
        return;
    }
    const Data key = infoProvider_->databaseKey();
    // With SQLCipher an empty key means no encryption at all, so a damaged key must not reach the connection.
    if (key.size() != keyLength) {
        throw FolderIndexDatabaseError::openFailed("Index key must be 32 bytes");
    }
    const URL url = infoProvider_->databaseURL();
    const std::filesystem::path folder = url.deletingLastPathComponent().filePath();
    // SQLite creates the file but not its folder, and the backup marker needs the folder as well.
    if (!std::filesystem::exists(folder)) {
        std::filesystem::create_directories(folder);
    }
    markExcludedFromBackup(folder);

    std::unique_ptr<Database> db;
    try {
        db = Database::openUnconfigured(url.filePath(), Database::OpenMode::readWriteCreate);
    } catch (const DatabaseError&) {
        throw FolderIndexDatabaseError::openFailed("Cannot open database at " + url.path());
    }
    auto queue = std::make_unique<DatabaseQueue>(std::move(db));
    queue->inDatabase([&](Database& connection) { configureReadWrite(connection, key); });
    // Assigned last: if the configuration throws, `queue_` stays empty and `bootstrap` can be
    // tried again.
    queue_ = std::move(queue);
}

// Drops the queue, after which `openQueue` throws until the store is opened again. Closing twice
// does no harm.
void FolderIndexDatabase::close() noexcept {
    std::lock_guard lock(mutex_);
    queue_.reset();
}

// Takes no lock itself, and the reference it returns is valid only until `close` resets the queue.
DatabaseQueue& FolderIndexDatabase::openQueue() {
    if (!queue_) {
        throw FolderIndexDatabaseError::notOpen();
    }
    return *queue_;
}

// A deferred transaction takes no lock at `BEGIN`; the view of the data is fixed by the first read
// that follows.
void FolderIndexDatabase::beginSnapshot(Database& db) {
    try {
        db.execute("BEGIN DEFERRED TRANSACTION", {});
    } catch (const DatabaseError&) {
        throw FolderIndexDatabaseError::executionFailed(db.lastErrorMessage());
    }
}

std::optional<FolderIndexCheckpoint> FolderIndexDatabase::checkpoint() {
    return read([](Database& db) { return IndexAppState::checkpoint(db); });
}

namespace {

void markEnabledRootsForRescan(Database& db) {
    db.execute("UPDATE monitored_roots SET needs_rescan = 1 WHERE is_enabled = 1", {});
}

} // namespace

// Returns the stored checkpoint only if it belongs to the given volume. With `A` stored and `B`
// asked for, the enabled roots are marked, both checkpoint values are removed and none is
// returned. With nothing stored, none is returned and no root is marked.
std::optional<FolderIndexCheckpoint> FolderIndexDatabase::resolveCheckpoint(const std::string& volumeUUID) {
    return write([&](Database& db) -> std::optional<FolderIndexCheckpoint> {
        auto stored = IndexAppState::checkpoint(db);
        if (!stored || stored->volumeUUID() == volumeUUID) {
            return stored;
        }
        // The history on record belongs to another volume: everything is rescanned and replay starts afresh.
        markEnabledRootsForRescan(db);
        IndexAppState::removeValue(db, AppStateKey::fseventsVolumeUUID);
        IndexAppState::removeValue(db, AppStateKey::fseventsLastEventID);
        return std::nullopt;
    });
}

// Marks the roots as a volume change does, but stores the new checkpoint instead of removing the
// old. Both steps share one `write`.
void FolderIndexDatabase::rebaseCheckpoint(const FolderIndexCheckpoint& checkpoint) {
    write([&](Database& db) {
        markEnabledRootsForRescan(db);
        IndexAppState::storeCheckpoint(db, checkpoint);
    });
}

std::optional<Date> FolderIndexDatabase::trackingOrigin() {
    return read([](Database& db) { return IndexAppState::date(db, AppStateKey::trackingOriginAt); });
}

// The first date stays: later calls leave it as it is, unlike the date setters below, which
// overwrite.
void FolderIndexDatabase::setTrackingOriginIfAbsent(Date date) {
    write([&](Database& db) {
        IndexAppState::setValueIfAbsent(db, AppStateKey::trackingOriginAt, IndexAppState::dateText(date));
    });
}

// Defines a getter and setter pair for one date. `key` is pasted after `AppStateKey::`, so it must
// name a member there, and the header must declare both methods.
#define RUVO_FOLDER_INDEX_DATE_KEY(getter, setter, key)                                                                \
    std::optional<Date> FolderIndexDatabase::getter() {                                                                \
        return read([](Database& db) { return IndexAppState::date(db, AppStateKey::key); });                           \
    }                                                                                                                  \
    void FolderIndexDatabase::setter(Date date) {                                                                      \
        write([&](Database& db) { IndexAppState::setDate(db, AppStateKey::key, date); });                              \
    }

RUVO_FOLDER_INDEX_DATE_KEY(lastFullScanAt, setLastFullScanAt, lastFullScanAt)
RUVO_FOLDER_INDEX_DATE_KEY(lastJournalPollAt, setLastJournalPollAt, lastJournalPollAt)
RUVO_FOLDER_INDEX_DATE_KEY(lastRetentionPruneAt, setLastRetentionPruneAt, lastRetentionPruneAt)
RUVO_FOLDER_INDEX_DATE_KEY(lastVacuumCheckAt, setLastVacuumCheckAt, lastVacuumCheckAt)
RUVO_FOLDER_INDEX_DATE_KEY(lastPredictionPassAt, setLastPredictionPassAt, lastPredictionPassAt)

#undef RUVO_FOLDER_INDEX_DATE_KEY

} // namespace CapabilityFront

namespace CapabilityFront {

// Removes the entry altogether, where a migration writes "0" over a stored one.
void FolderIndexDatabase::clearLastFullScanAt() {
    write([](Platform::SQLite::Database& db) { IndexAppState::removeValue(db, AppStateKey::lastFullScanAt); });
}

void FolderIndexDatabase::clearLastJournalPollAt() {
    write([](Platform::SQLite::Database& db) { IndexAppState::removeValue(db, AppStateKey::lastJournalPollAt); });
}

} // namespace CapabilityFront
