#include <RuvoPersistence/ChatDatabaseSchema.hpp>
#include <RuvoPersistence/DataFolderLock.hpp>
#include <RuvoPersistence/DatabaseManager.hpp>
#include <RuvoPersistence/PersistenceLogger.hpp>
#include <RuvoPersistence/Records/Chat.hpp>
#include <RuvoPersistence/Records/Settings.hpp>

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/ContinuousClock.hpp>
#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/PrivateFolder.hpp>
#include <Platform/ProcessIdentity/UniqueDescriptor.hpp>
#include <Platform/SQLite/DatabaseError.hpp>
#include <Platform/SQLite/TableRecord.hpp>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace RuvoPersistence {

struct DatabaseManager::Chats {
    std::vector<Chat> chats;
    std::optional<Settings> settings;
};

namespace {

using Platform::SQLite::Database;

/// The longest path SQLite's file system opens, its journal's suffix included.
constexpr std::size_t sqlitePathLimit = 512;
constexpr std::string_view journalSuffix = "-journal";

/// The chat folder is held by another copy of the program, or its lock cannot be moved to it.
class FolderRefused : public Platform::Core::Error {
public:
    explicit FolderRefused(std::string why) : why_(std::move(why)) {}
    [[nodiscard]] std::string description() const override { return why_; }

private:
    std::string why_;
};

std::shared_ptr<Platform::SQLite::DatabaseQueue> openAndMigrate(const DatabaseManager::Opener& opener) {
    auto queue = opener();
    queue->inDatabase([](Database& db) { chatDatabaseMigrator().migrate(db); });
    return queue;
}

std::unique_ptr<Database> migrated(std::unique_ptr<Database> db) {
    chatDatabaseMigrator().migrate(*db);
    return db;
}

/// Makes the folder of `path` and sets it to the user's alone; answers why its mode could not be set, if it could not.
std::optional<std::string> makeFolder(const std::filesystem::path& path) {
    const auto folder = path.parent_path();
    if (folder.empty()) {
        return std::nullopt;
    }
    Platform::Foundation::makePrivateFolders(folder);
    // The chats are the user's alone, whatever the umask made of the folder or what set it wider since.
    if (auto failed = DataFolderLock::restoreFolderMode(folder)) {
        return "Failed to set the database folder " + folder.string() + " to mode 0700: " + *failed;
    }
    return std::nullopt;
}

std::filesystem::path companion(const std::filesystem::path& path, std::string_view suffix) {
    return std::filesystem::path(path.string() + std::string(suffix));
}

constexpr std::string_view companionSuffixes[] = {"-journal", "-wal", "-shm"};

bool anyExists(const std::filesystem::path& path) {
    std::error_code ignored;
    if (std::filesystem::exists(std::filesystem::symlink_status(path, ignored))) {
        return true;
    }
    for (const auto suffix : companionSuffixes) {
        if (std::filesystem::exists(std::filesystem::symlink_status(companion(path, suffix), ignored))) {
            return true;
        }
    }
    return false;
}

/// Moves `from` to `to`, failing rather than replacing a file already there.
void moveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return;
    }
    if (errno == EINVAL || errno == ENOSYS) {
        // A file system that cannot refuse to replace: the name was found free just before.
        if (::rename(from.c_str(), to.c_str()) == 0) {
            return;
        }
    }
    throw std::filesystem::filesystem_error("cannot set the damaged database aside", from, to,
                                            std::error_code(errno, std::generic_category()));
}

/// Renames the file and its journal files to the first free "<stem>.damaged-<n><extension>" beside it; answers the
/// new path of the file. The journal files go first, so that no hot journal of the damaged file is ever left where
/// the fresh file would take it for its own.
std::filesystem::path setAside(const std::filesystem::path& path) {
    std::filesystem::path aside;
    for (int n = 1;; ++n) {
        aside =
            path.parent_path() / (path.stem().string() + ".damaged-" + std::to_string(n) + path.extension().string());
        if (!anyExists(aside)) {
            break;
        }
    }
    std::error_code ignored;
    for (const auto suffix : companionSuffixes) {
        if (std::filesystem::exists(std::filesystem::symlink_status(companion(path, suffix), ignored))) {
            moveWithoutReplacing(companion(path, suffix), companion(aside, suffix));
        }
    }
    moveWithoutReplacing(path, aside);
    return aside;
}

/// The device of the nearest folder on the way to `folder` that exists, or none when one on the way cannot be
/// looked at.
std::optional<std::uintmax_t> nearestFolderDevice(std::filesystem::path folder) {
    for (;;) {
        struct stat status {};
        if (::stat(folder.c_str(), &status) == 0) {
            return static_cast<std::uintmax_t>(status.st_dev);
        }
        if ((errno != ENOENT && errno != ENOTDIR) || !folder.has_relative_path()) {
            return std::nullopt;
        }
        folder = folder.parent_path();
    }
}

/// Why a file SQLite opened read-only cannot be written, as far as the system tells.
std::string whyReadOnly(const std::filesystem::path& path) {
    struct statvfs volume {};
    if (::statvfs(path.c_str(), &volume) == 0 && (volume.f_flag & ST_RDONLY) != 0) {
        return "read-only file system";
    }
    if (::access(path.c_str(), W_OK) != 0) {
        return errno == EACCES ? "read-only file" : std::generic_category().message(errno);
    }
    if (::access(path.parent_path().c_str(), W_OK) != 0) {
        return "its folder cannot be written";
    }
    return "opened read-only";
}

/// The name SQLite opens the file at `path` by, with what keeps it valid: the path itself, or, where it is longer
/// than SQLite takes, the path through the descriptor of its folder.
std::pair<std::string, std::shared_ptr<const void>> sqliteName(const std::filesystem::path& path) {
    if (path.native().size() + journalSuffix.size() <= sqlitePathLimit) {
        return {path.native(), nullptr};
    }
    auto folder = std::make_shared<Platform::ProcessIdentity::UniqueDescriptor>(
        ::open(path.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder->isValid()) {
        throw std::filesystem::filesystem_error("cannot open the folder of a database path too long for SQLite",
                                                path.parent_path(), std::error_code(errno, std::generic_category()));
    }
    return {"/proc/self/fd/" + std::to_string(folder->get()) + "/" + path.filename().string(), folder};
}

/// How long a try of the file waits for another program's lock at most: a write waits for the file's own busy time
/// once, not again at every try while the lock is held.
constexpr std::int64_t tryBusyMilliseconds = 100;

/// Sets the connection's busy wait to at most `limit`; answers the wait it had.
std::int64_t limitBusyWait(Database& db, std::int64_t limit) {
    const auto row = db.fetchOne("PRAGMA busy_timeout");
    const std::int64_t had = row ? row->decode<std::int64_t>("timeout") : 0;
    db.execute("PRAGMA busy_timeout = " + std::to_string(std::min(had, limit)));
    return had;
}

/// A failure's description without the statement it met, which says nothing of the storage.
std::string withoutStatement(std::string description) {
    if (const auto at = description.find(" - while executing `"); at != std::string::npos) {
        description.resize(at);
    }
    return description;
}

/// A try that takes this long to fail (a network home that does not answer) is not made again before every write:
/// the writes would wait for it each time.
constexpr auto slowTry = Platform::Concurrency::Duration::milliseconds(500);

/// Whether SQLite finds `db` whole.
bool isWhole(Database& db) {
    const auto rows = db.fetchAll("PRAGMA quick_check");
    const std::string* verdict = rows.size() == 1 ? rows.front()[0].text() : nullptr;
    return verdict != nullptr && *verdict == "ok";
}

/// Whether `db` holds no chat database with anything in it: a file just made, or one whose making stopped.
bool holdsNoChats(Database& db) {
    return !db.tableExists("chat") || !db.fetchOne(R"(SELECT 1 AS "any" FROM "chat" LIMIT 1)");
}

} // namespace

DatabaseManager::Opener DatabaseManager::fileOpener(const Platform::Foundation::URL& location, Preparation prepare) {
    return [path = location.filePath(), prepare = std::move(prepare)] {
        if (const auto failed = makeFolder(path)) {
            persistenceLogger().log(RuvoLoggingCore::LogLevel::warning, *failed);
        }
        auto db = Database::open(path);
        if (prepare) {
            prepare(*db);
        }
        return std::make_shared<DatabaseQueue>(std::move(db));
    };
}

DatabaseManager::Opener DatabaseManager::memoryOpener() {
    return [] { return DatabaseQueue::openInMemory(); };
}

DatabaseManager::DatabaseManager(const Platform::Foundation::URL& location, Preparation prepare, Clock clock)
    : DatabaseManager(FileLocation{location.filePath(), std::move(prepare)}, {}, {}, std::move(clock)) {}

DatabaseManager::DatabaseManager(Opener opener, Opener fallback)
    : DatabaseManager(std::nullopt, std::move(opener), std::move(fallback), {}) {}

DatabaseManager::DatabaseManager(std::optional<FileLocation> file, Opener opener, Opener fallback, Clock clock)
    : logger_(persistenceLogger()), file_(std::move(file)),
      clock_(clock ? std::move(clock) : Platform::Concurrency::ContinuousClock::shared()),
      openTask_(Platform::Concurrency::Task<std::shared_ptr<DatabaseQueue>>::detached(
          [this, opener = std::move(opener), fallback = std::move(fallback), logger = logger_] {
              if (file_) {
                  return openAtStart();
              }
              try {
                  return openAndMigrate(opener);
              } catch (...) {
                  store_ = Store::memoryForGood;
                  logger.log(std::current_exception(),
                             "Failed to open the database; continuing in memory for this session");
              }
              try {
                  return openAndMigrate(fallback);
              } catch (...) {
                  logger.log(std::current_exception(), "Failed to open the in-memory database");
                  throw;
              }
          })) {
    if (file_) {
        retryTimer_.emplace(Platform::Concurrency::Task<void>::detached([this] { runRetryTimer(); }));
    }
}

DatabaseManager::~DatabaseManager() {
    if (retryTimer_) {
        retryTimer_->cancel();
        try {
            retryTimer_->valueIgnoringCancellation();
        } catch (...) {
            // It ends by its cancellation.
        }
    }
    std::shared_ptr<DatabaseQueue> queue;
    try {
        queue = openTask_.valueIgnoringCancellation();
    } catch (...) {
        return;
    }
    if (!file_) {
        return;
    }
    try {
        const bool answers = !fileSlow_ || fileAnswers();
        queue->withConnection([this, answers](std::unique_ptr<Database>& connection) {
            if (answers) {
                tryFile(connection, true);
            }
            if (store_ == Store::memory && !waiting_.empty()) {
                logger_.log(RuvoLoggingCore::LogLevel::error,
                            "Lost the " + std::to_string(waiting_.size()) +
                                " writes that waited for the database file " + file_->path.string() +
                                ", which could not take them" +
                                (lastTryFailure_.empty() ? std::string() : ": " + lastTryFailure_));
            }
        });
    } catch (...) {
        logger_.log(std::current_exception(),
                    "Lost the writes that waited for the database file " + file_->path.string());
    }
}

void DatabaseManager::performRecordWrite(RecordWrite block, std::string key) {
    RecordWrite keepable = block;
    access(
        true, [&](Database& db) { db.inWriteTransaction(block); }, std::move(keepable), std::move(key));
}

void DatabaseManager::access(bool write, const std::function<void(Database&)>& run, RecordWrite keepable,
                             std::string key) {
    const std::shared_ptr<DatabaseQueue> queue = database();
    try {
        queue->withConnection([&](std::unique_ptr<Database>& connection) {
            if (!file_) {
                run(*connection);
                return;
            }
            accessFile(connection, write, run, keepable, key);
        });
    } catch (...) {
        logger_.log(std::current_exception(),
                    write ? "Database write operation failed" : "Database read operation failed");
        throw;
    }
}

void DatabaseManager::accessFile(std::unique_ptr<Database>& connection, bool write,
                                 const std::function<void(Database&)>& run, RecordWrite& keepable, std::string& key) {
    if (store_ == Store::file) {
        // SQLite tells of a move only when a write begins to change the file, and compares no device; what stands at
        // the path tells the rest, and a move before a read.
        const PathStatus found = identity(file_->path);
        if (!openedFile_ && found.file) {
            // The file could not be looked at when it was opened; this is it.
            openedFile_ = found.file;
        }
        if (found.missing || (found.file && found.file != openedFile_)) {
            fileFailed(connection, nullptr, found.missing ? "was moved away while open" : "was replaced while open");
        }
    } else if (store_ == Store::memory) {
        // Before each write (a read when one is due), unless the file does not answer: then only the timer
        // tries it, once it answers a look.
        if (!fileSlow_) {
            tryFile(connection, write);
        }
    }
    // A second round runs on a fresh file that took the place of a damaged one.
    for (int round = 0; round < 2 && store_ == Store::file; ++round) {
        const auto started = clock_->now();
        try {
            run(*connection);
            if (write) {
                rememberChats(*connection);
            }
            return;
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            if (!isStorageFault(error)) {
                throw;
            }
            fileFailed(connection, error, write ? "failed at a write" : "failed at a read",
                       clock_->now() - started > slowTry);
        }
    }
    // What fails here is the access's own failure: nothing of it is kept.
    run(*connection);
    if (write) {
        if (store_ == Store::memory) {
            keep(std::move(key), std::move(keepable));
        }
        rememberChats(*connection);
    }
}

bool DatabaseManager::isStorageFault(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const Platform::SQLite::DatabaseError& failure) {
        switch (failure.resultCode()) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_READONLY:
        case SQLITE_IOERR:
        case SQLITE_CORRUPT:
        case SQLITE_FULL:
        case SQLITE_CANTOPEN:
        case SQLITE_PROTOCOL:
        case SQLITE_SCHEMA:
        case SQLITE_NOLFS:
        case SQLITE_AUTH:
        case SQLITE_NOTADB:
        case SQLITE_PERM:
            return true;
        default:
            return false;
        }
    } catch (const std::filesystem::filesystem_error&) {
        return true;
    } catch (const FolderRefused&) {
        return true;
    } catch (...) {
        return false;
    }
}

bool DatabaseManager::isDamage(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const Platform::SQLite::DatabaseError& failure) {
        return failure.resultCode() == SQLITE_CORRUPT || failure.resultCode() == SQLITE_NOTADB;
    } catch (...) {
        return false;
    }
}

DatabaseManager::PathStatus DatabaseManager::identity(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        // Only a path that names nothing is a file gone; a path that cannot be looked at says nothing of a move.
        const int error = errno;
        return {std::nullopt, error == ENOENT || error == ENOTDIR, error};
    }
    return {FileIdentity{static_cast<std::uintmax_t>(status.st_dev), static_cast<std::uintmax_t>(status.st_ino)}, false,
            0};
}

std::shared_ptr<DatabaseManager::DatabaseQueue> DatabaseManager::openAtStart() {
    const std::string file = "the database file " + file_->path.string();
    // A second round opens the fresh file that takes the place of a damaged one.
    for (int round = 0; round < 2; ++round) {
        try {
            OpenFile opened = openFile();
            std::unique_ptr<Database> connection;
            if (opened.db->isReadOnly()) {
                // Its history shows from a copy; the session's writes wait for the file to take them.
                openedFile_ = identity(file_->path).file;
                folderDevice_ = nearestFolderDevice(file_->path.parent_path());
                connection = std::move(opened.db);
                enterMemory(connection, Kept::copy);
                nextTry_ = clock_->now() + retryInterval;
                logReadOnly();
            } else {
                opened.db = migrated(std::move(opened.db));
                useFile(connection, std::move(opened));
            }
            return std::make_shared<DatabaseQueue>(std::move(connection));
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            openedFile_.reset();
            pathHold_.reset();
            if (round == 0 && isDamage(error)) {
                if (const auto found = identity(file_->path).file; damageConfirmed(found)) {
                    openedFile_ = found;
                    if (setDamagedFileAside(error)) {
                        continue;
                    }
                }
            }
            if (isStorageFault(error)) {
                // Damage this reading could not tell from a file out of reach is tried again as well.
                store_ = Store::memory;
                nextTry_ = clock_->now() + retryInterval;
                lastTryFailure_ = withoutStatement(Platform::Core::describe(error));
                logger_.log(error, "Failed to open " + file +
                                       "; continuing in memory and trying it again before later writes");
            } else {
                store_ = Store::memoryForGood;
                logger_.log(error, "Failed to open " + file + "; continuing in memory for this session");
            }
            break;
        }
    }
    try {
        return std::make_shared<DatabaseQueue>(migrated(Database::openInMemory()));
    } catch (...) {
        logger_.log(std::current_exception(), "Failed to open the in-memory database");
        throw;
    }
}

DatabaseManager::OpenFile DatabaseManager::openFile() {
    if (auto failed = makeFolder(file_->path); failed && !std::exchange(folderModeLogged_, true)) {
        logger_.log(RuvoLoggingCore::LogLevel::warning, *failed);
    }
    if (const auto folder = file_->path.parent_path(); !folder.empty()) {
        if (auto refused = DataFolderLock::beforeWritingIn(folder)) {
            throw FolderRefused("the chat folder is not this copy's to write in: " + *refused);
        }
    }
    Platform::Foundation::makePrivateFile(file_->path);
    auto [name, hold] = sqliteName(file_->path);
    OpenFile opened{Database::open(name), std::move(hold)};
    if (file_->prepare) {
        file_->prepare(*opened.db);
    }
    // A file the user may write in a folder they may not (one another user owns) takes no journal beside it: it is
    // written with its journal in memory rather than not at all.
    if (const auto folder = file_->path.parent_path();
        !folder.empty() && ::access(file_->path.c_str(), W_OK) == 0 && ::access(folder.c_str(), W_OK) != 0) {
        const int error = errno;
        opened.db->execute("PRAGMA journal_mode = MEMORY");
        if (!std::exchange(journalInMemoryLogged_, true)) {
            logger_.log(RuvoLoggingCore::LogLevel::warning,
                        "The folder of the database file " + file_->path.string() + " cannot be written (" +
                            std::generic_category().message(error) +
                            "); the file is written with its journal in memory, which a crash in the middle of a "
                            "write could leave damaged");
        }
    }
    return opened;
}

void DatabaseManager::useFile(std::unique_ptr<Database>& connection, OpenFile opened) {
    // The connection on the old path closes before what kept that path valid goes.
    connection = std::move(opened.db);
    pathHold_ = std::move(opened.pathHold);
    previousFile_.reset();
    store_ = Store::file;
    openedFile_ = identity(file_->path).file;
    folderDevice_ = nearestFolderDevice(file_->path.parent_path());
    damagedFile_.reset();
    lastTryFailure_.clear();
    readOnlyLogged_ = false;
    fileSlow_ = false;
    rememberChats(*connection);
}

void DatabaseManager::logReadOnly() {
    if (std::exchange(readOnlyLogged_, true)) {
        return;
    }
    logger_.log(RuvoLoggingCore::LogLevel::error,
                "The database file " + file_->path.string() + " cannot be written (" + whyReadOnly(file_->path) +
                    "); its history is shown and this session's records wait in memory until it can");
}

bool DatabaseManager::folderMountGone() const {
    if (!folderDevice_) {
        return false;
    }
    const auto device = nearestFolderDevice(file_->path.parent_path());
    return !device || *device != *folderDevice_;
}

std::optional<DatabaseManager::Chats> DatabaseManager::readChats(Database& db) {
    try {
        Chats chats;
        chats.chats = db.fetchAll<Chat>(R"(SELECT * FROM "chat")");
        chats.settings = db.fetchOne<Settings>(R"(SELECT * FROM "settings")");
        return chats;
    } catch (...) {
        return std::nullopt;
    }
}

void DatabaseManager::rememberChats(Database& db) {
    if (auto chats = readChats(db)) {
        lastChats_ = std::make_unique<const Chats>(std::move(*chats));
    }
}

DatabaseManager::Chats DatabaseManager::carriedChats(Database& connection) {
    return readChats(connection).value_or(lastChats_ ? *lastChats_ : Chats{});
}

void DatabaseManager::writeChats(Database& db, const Chats& chats) {
    db.inWriteTransaction([&chats](Database& fresh) {
        for (const Chat& chat : chats.chats) {
            (void)Platform::SQLite::insertOrIgnore(fresh, chat);
        }
        if (chats.settings) {
            try {
                chats.settings->save(fresh);
            } catch (...) {
                if (isStorageFault(std::current_exception())) {
                    throw;
                }
                // Its chat was not readable: the mark is left out.
            }
        }
    });
}

void DatabaseManager::enterMemory(std::unique_ptr<Database>& connection, Kept kept) {
    auto memory = Database::openInMemory();
    bool copied = false;
    if (kept == Kept::copy) {
        try {
            connection->backup(*memory);
            // A damage the failure did not tell of would be copied with the pages.
            if (!isWhole(*memory)) {
                throw Platform::SQLite::DatabaseError(SQLITE_CORRUPT, "the copy is damaged");
            }
            copied = true;
        } catch (...) {
            logger_.log(std::current_exception(), "Failed to copy the database file " + file_->path.string() +
                                                      " into memory; the session's store keeps its chats only");
            memory = Database::openInMemory();
        }
    }
    memory = migrated(std::move(memory));
    if (!copied) {
        try {
            if (kept == Kept::lastChats) {
                writeChats(*memory, lastChats_ ? *lastChats_ : Chats{});
            } else {
                writeChats(*memory, carriedChats(*connection));
            }
        } catch (...) {
            logger_.log(std::current_exception(),
                        "Failed to keep the chats of the database file " + file_->path.string() + " in memory");
        }
    }
    if (store_ == Store::file) {
        previousFile_ = OpenFile{std::move(connection), std::move(pathHold_)};
    }
    connection = std::move(memory);
    pathHold_.reset();
    store_ = Store::memory;
}

void DatabaseManager::fileFailed(std::unique_ptr<Database>& connection, const std::exception_ptr& error,
                                 std::string_view why, bool slow) {
    const std::string path = file_->path.string();
    if (slow) {
        // A file that took seconds to fail (a network home that does not answer) is not read again here: the copy
        // and every look would wait as long.
        fileSlow_ = true;
        enterMemory(connection, Kept::lastChats);
        nextTry_ = clock_->now() + retryInterval;
        lastTryFailure_ = error ? withoutStatement(Platform::Core::describe(error)) : std::string();
        const std::string line = "The database file " + path + " " + std::string(why) +
                                 " and does not answer; this session's records wait in memory and it is tried again "
                                 "once it answers";
        logFailure(error, RuvoLoggingCore::LogLevel::warning, line);
        return;
    }
    if (error && isDamage(error) && damageConfirmed(openedFile_)) {
        // Its history is in the damaged file, which is kept: the store starts again from the chats.
        enterMemory(connection, Kept::chats);
        damagedFile_ = openedFile_;
        if (setDamagedFileAside(error)) {
            tryFile(connection, true);
        }
        return;
    }
    enterMemory(connection, Kept::copy);
    nextTry_ = clock_->now() + retryInterval;
    const std::string line = "The database file " + path + " " + std::string(why) +
                             "; this session's records wait in memory and it is tried again before later writes";
    lastTryFailure_ = error ? withoutStatement(Platform::Core::describe(error)) : std::string();
    logFailure(error, RuvoLoggingCore::LogLevel::warning, line);
    // What stands at the path now decides at once where the records go.
    const PathStatus found = identity(file_->path);
    if (found.missing || (found.file && found.file != openedFile_)) {
        tryFile(connection, true);
    }
}

void DatabaseManager::logFailure(const std::exception_ptr& error, RuvoLoggingCore::LogLevel level,
                                 const std::string& line) const {
    if (error) {
        logger_.log(error, line);
    } else {
        logger_.log(level, line);
    }
}

bool DatabaseManager::damageConfirmed(const std::optional<FileIdentity>& file) {
    if (!file || identity(file_->path).file != file) {
        return false;
    }
    try {
        auto [name, hold] = sqliteName(file_->path);
        const auto db = Database::openUnconfigured(name, Database::OpenMode::readOnly);
        return !isWhole(*db);
    } catch (...) {
        return isDamage(std::current_exception());
    }
}

bool DatabaseManager::setDamagedFileAside(const std::exception_ptr& error) {
    const std::string path = file_->path.string();
    try {
        const std::filesystem::path aside = setAside(file_->path);
        const std::string line = "The database file " + path + " is damaged; it is kept as " + aside.string() +
                                 " and a fresh database takes its place";
        logFailure(error, RuvoLoggingCore::LogLevel::error, line);
        damagedFile_.reset();
        openedFile_.reset();
        return true;
    } catch (...) {
        tryFailed(std::current_exception(), "setting the damaged file aside");
        return false;
    }
}

void DatabaseManager::tryFile(std::unique_ptr<Database>& connection, bool force) {
    if (store_ != Store::memory) {
        return;
    }
    const auto now = clock_->now();
    if (!force && now < nextTry_) {
        return;
    }
    nextTry_ = now + retryInterval;
    struct Timing {
        DatabaseManager& manager;
        Platform::Concurrency::Clock::Instant started;
        ~Timing() { manager.fileSlow_ = manager.clock_->now() - started > slowTry; }
    } const timing{*this, now};
    for (int round = 0; round < 2; ++round) {
        PathStatus found = identity(file_->path);
        if (!found.file && !found.missing) {
            tryFailed(std::make_exception_ptr(std::filesystem::filesystem_error(
                          "cannot look at it", file_->path, std::error_code(found.error, std::generic_category()))),
                      "looking at it");
            return;
        }
        if (found.file && damagedFile_ && found.file == damagedFile_) {
            if (!setDamagedFileAside(nullptr)) {
                return;
            }
            found = identity(file_->path);
        }
        if (found.missing && folderMountGone()) {
            tryFailed(std::make_exception_ptr(std::filesystem::filesystem_error(
                          "its folder is gone from the file system it was opened on", file_->path.parent_path(),
                          std::make_error_code(std::errc::no_such_device))),
                      "finding its folder");
            return;
        }
        OpenFile opened;
        try {
            opened = openFile();
        } catch (...) {
            tryFailed(std::current_exception(), "opening it");
            return;
        }
        if (opened.db->isReadOnly()) {
            logReadOnly();
            return;
        }
        const std::int64_t busyWait = limitBusyWait(*opened.db, tryBusyMilliseconds);
        const std::optional<FileIdentity> standing = identity(file_->path).file;
        const std::size_t waited = waiting_.size();
        std::size_t written = 0;
        std::string line;
        try {
            if (standing && openedFile_ && standing == openedFile_) {
                opened.db = migrated(std::move(opened.db));
                if (const std::exception_ptr stopped = writeWaiting(*opened.db, written)) {
                    std::rethrow_exception(stopped);
                }
                if (written > 0) {
                    line = "Wrote " + std::to_string(written) + " kept writes to the database file " +
                           file_->path.string();
                }
            } else if (found.missing || holdsNoChats(*opened.db)) {
                // Nothing of the history is anywhere but in the session's store: all of it goes there.
                connection->backup(*opened.db);
                opened.db = migrated(std::move(opened.db));
                waiting_.clear();
                line = "The database file " + file_->path.string() + (found.missing ? " was missing" : " was empty") +
                       "; the whole of this session's database was written to it (" + std::to_string(waited) +
                       " writes had waited)";
            } else {
                // Another chat database put there, a sync tool's say: it goes on with the session's chats.
                opened.db = migrated(std::move(opened.db));
                writeChats(*opened.db, carriedChats(*connection));
                if (const std::exception_ptr stopped = writeWaiting(*opened.db, written)) {
                    std::rethrow_exception(stopped);
                }
                line = "The database file " + file_->path.string() +
                       " is another database than the one opened; going on with the one now in its place, with "
                       "this session's chats and the " +
                       std::to_string(written) + " writes that waited";
            }
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            opened.db.reset();
            if (isDamage(error) && damageConfirmed(standing)) {
                damagedFile_ = standing;
                continue;
            }
            tryFailed(error, written == 0 ? std::string("writing to it")
                                          : "writing what waits, " + std::to_string(written) + " of " +
                                                std::to_string(waited) + " written");
            return;
        }
        opened.db->execute("PRAGMA busy_timeout = " + std::to_string(busyWait));
        useFile(connection, std::move(opened));
        if (!line.empty()) {
            logger_.log(RuvoLoggingCore::LogLevel::info, line);
        }
        return;
    }
}

std::exception_ptr DatabaseManager::writeWaiting(Database& db, std::size_t& written) {
    // A growing number in each transaction: a probe of one on a file that still cannot take them, then few
    // transactions for many.
    std::size_t chunk = 1;
    while (!waiting_.empty()) {
        const std::size_t count = std::min(chunk, waiting_.size());
        try {
            db.inWriteTransaction([&](Database& into) {
                for (std::size_t n = 0; n < count; ++n) {
                    into.execute("SAVEPOINT waiting");
                    try {
                        waiting_[n].block(into);
                        into.execute("RELEASE waiting");
                    } catch (...) {
                        const std::exception_ptr error = std::current_exception();
                        if (isStorageFault(error)) {
                            throw;
                        }
                        into.executeQuietly("ROLLBACK TO waiting");
                        into.executeQuietly("RELEASE waiting");
                        logger_.log(error, "Dropped a kept write that failed again in the database file " +
                                               file_->path.string());
                    }
                }
            });
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            if (isStorageFault(error)) {
                return error;
            }
            // The transaction's end failed of what one of them wrote: one at a time finds which.
            if (count > 1) {
                chunk = 1;
                continue;
            }
            logger_.log(error, "Dropped a kept write that failed again in the database file " + file_->path.string());
        }
        waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(count));
        written += count;
        chunk = std::min<std::size_t>(chunk * 2, 256);
    }
    return nullptr;
}

void DatabaseManager::tryFailed(const std::exception_ptr& error, std::string_view during) {
    // The same failure at another statement is no news.
    const std::string failure = withoutStatement(Platform::Core::describe(error));
    if (failure == lastTryFailure_) {
        return;
    }
    lastTryFailure_ = failure;
    const std::string file = "The database file " + file_->path.string();
    logger_.log(error, (waiting_.empty() ? file + " cannot be opened yet ("
                                         : file + " cannot take the " + std::to_string(waiting_.size()) +
                                               " writes that wait for it yet (") +
                           std::string(during) + "); it is tried again " +
                           (fileSlow_ ? "once it answers" : "before later writes"));
}

void DatabaseManager::keep(std::string key, RecordWrite block) {
    if (!key.empty()) {
        for (Waiting& waiting : waiting_) {
            if (waiting.key == key) {
                waiting.block = std::move(block);
                return;
            }
        }
    }
    waiting_.push_back({std::move(key), std::move(block)});
    if (waiting_.size() % waitingLogStep == 0) {
        logger_.log(RuvoLoggingCore::LogLevel::warning, std::to_string(waiting_.size()) +
                                                            " writes wait in memory for the database file " +
                                                            file_->path.string());
    }
}

bool DatabaseManager::fileAnswers() const {
    const auto started = clock_->now();
    try {
        auto [name, hold] = sqliteName(file_->path);
        const auto db = Database::openUnconfigured(name, Database::OpenMode::readOnly);
        (void)db->fetchAll("PRAGMA schema_version");
    } catch (...) {
        // What the file answers, a failure too, is for the try to weigh.
    }
    return clock_->now() - started <= slowTry;
}

void DatabaseManager::runRetryTimer() {
    std::shared_ptr<DatabaseQueue> queue;
    try {
        queue = database();
        for (;;) {
            clock_->sleepFor(retryInterval);
            // A file that does not answer is looked at here, beside the queue, so that the session's store never
            // waits for it; only once it answers is it tried.
            if (fileSlow_ && !fileAnswers()) {
                continue;
            }
            queue->withConnection([this](std::unique_ptr<Database>& connection) { tryFile(connection, true); });
        }
    } catch (const Platform::Concurrency::CancellationError&) {
        // The manager goes.
    } catch (...) {
        logger_.log(std::current_exception(), "The tries of the database file " + file_->path.string() + " stopped");
    }
}

} // namespace RuvoPersistence
