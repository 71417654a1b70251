#include <RuvoPersistence/ChatDatabaseSchema.hpp>
#include <RuvoPersistence/DatabaseManager.hpp>
#include <RuvoPersistence/PersistenceLogger.hpp>
#include <RuvoPersistence/Records/Chat.hpp>
#include <RuvoPersistence/Records/Settings.hpp>

#include <Platform/SQLite/DatabaseError.hpp>
#include <Platform/SQLite/TableRecord.hpp>

#include <sqlite3.h>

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

std::shared_ptr<Platform::SQLite::DatabaseQueue> openAndMigrate(const DatabaseManager::Opener& opener) {
    auto queue = opener();
    queue->inDatabase([](Database& db) { chatDatabaseMigrator().migrate(db); });
    return queue;
}

std::unique_ptr<Database> migrated(std::unique_ptr<Database> db) {
    chatDatabaseMigrator().migrate(*db);
    return db;
}

std::unique_ptr<Database> openFile(const std::filesystem::path& path, const DatabaseManager::Preparation& prepare) {
    if (const auto folder = path.parent_path(); !folder.empty()) {
        std::filesystem::create_directories(folder);
        // The chats are the user's alone, whatever the umask made of the folder or what set it wider since.
        if (::chmod(folder.c_str(), 0700) != 0) {
            persistenceLogger().log(RuvoLoggingCore::LogLevel::warning,
                                    "Failed to set the database folder to mode 0700: " +
                                        std::generic_category().message(errno));
        }
    }
    auto db = Database::open(path);
    if (prepare) {
        prepare(*db);
    }
    return db;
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
    return "opened read-only";
}

/// Whether the opening of a file failed for a cause that may pass: a full disk, a lock, an I/O error, a file or
/// folder that could not be reached (a network home dropping, a permission set back). A file that is no database or
/// damaged, or a schema that cannot be applied, stays so.
bool isPassingOpenFailure(const std::exception_ptr& error) {
    if (DatabaseManager::isPassing(error)) {
        return true;
    }
    try {
        std::rethrow_exception(error);
    } catch (const Platform::SQLite::DatabaseError& failure) {
        const int code = failure.resultCode();
        return code == SQLITE_CANTOPEN || code == SQLITE_NOMEM || code == SQLITE_PROTOCOL || code == SQLITE_READONLY;
    } catch (const std::filesystem::filesystem_error&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

DatabaseManager::Opener DatabaseManager::fileOpener(const Platform::Foundation::URL& location, Preparation prepare) {
    return [path = location.filePath(), prepare = std::move(prepare)] {
        return std::make_shared<DatabaseQueue>(openFile(path, prepare));
    };
}

DatabaseManager::Opener DatabaseManager::memoryOpener() {
    return [] { return DatabaseQueue::openInMemory(); };
}

DatabaseManager::DatabaseManager(const Platform::Foundation::URL& location, Preparation prepare, Clock clock)
    : DatabaseManager(FileLocation{location.filePath(), prepare}, fileOpener(location, prepare), memoryOpener(),
                      std::move(clock)) {}

DatabaseManager::DatabaseManager(Opener opener, Opener fallback)
    : DatabaseManager(std::nullopt, std::move(opener), std::move(fallback), {}) {}

DatabaseManager::DatabaseManager(std::optional<FileLocation> file, Opener opener, Opener fallback, Clock clock)
    : logger_(persistenceLogger()), file_(std::move(file)),
      clock_(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); })),
      openTask_(Platform::Concurrency::Task<std::shared_ptr<DatabaseQueue>>::detached(
          [this, opener = std::move(opener), fallback = std::move(fallback), logger = logger_] {
              try {
                  if (!file_) {
                      return openAndMigrate(opener);
                  }
                  auto queue = opener();
                  queue->withConnection([this](std::unique_ptr<Database>& connection) {
                      if (connection->isReadOnly()) {
                          connection = memoryCopy(*connection, Chats{});
                          store_ = Store::memoryForGood;
                          logReadOnly();
                          return;
                      }
                      chatDatabaseMigrator().migrate(*connection);
                      openedAtPath(*connection);
                  });
                  return queue;
              } catch (...) {
                  // The failed database, if any, is released here: nothing of this session reaches the file until
                  // it opens.
                  if (file_) {
                      openFailed(std::current_exception(), "");
                  } else {
                      store_ = Store::memoryForGood;
                      logger.log(std::current_exception(),
                                 "Failed to open the database; continuing in memory for this session");
                  }
              }
              try {
                  return openAndMigrate(fallback);
              } catch (...) {
                  logger.log(std::current_exception(), "Failed to open the in-memory database");
                  throw;
              }
          })) {}

DatabaseManager::~DatabaseManager() {
    std::shared_ptr<DatabaseQueue> queue;
    try {
        queue = openTask_.valueIgnoringCancellation();
    } catch (...) {
        return;
    }
    // Read here, off the queue: every access has ended by now, and the last one's end is seen.
    if (kept_.empty() && store_ != Store::memoryUntilFileOpens) {
        return;
    }
    try {
        queue->withConnection([this](std::unique_ptr<Database>& connection) {
            static_cast<void>(replaceIfDamagedOrMoved(connection, nullptr));
            tryFileAgain(connection, true);
            if (store_ == Store::memoryUntilFileOpens) {
                if (kept_.empty()) {
                    return;
                }
                logger_.log(RuvoLoggingCore::LogLevel::error,
                            "Lost what this session kept in memory for the database file " + file_->path.string() +
                                ", which could not be opened (" + std::to_string(kept_.size()) + " kept writes)");
                return;
            }
            if (const std::exception_ptr stopped = writeKept(connection)) {
                logger_.log(stopped, "Lost " + std::to_string(kept_.size()) + " kept writes");
            }
        });
    } catch (...) {
        logger_.log(std::current_exception(), "Lost the kept writes");
    }
}

void DatabaseManager::performRecordWrite(RecordWrite block, std::string key) {
    const std::shared_ptr<DatabaseQueue> queue = database();
    try {
        queue->withConnection([&](std::unique_ptr<Database>& connection) {
            static_cast<void>(replaceIfDamagedOrMoved(connection, nullptr));
            tryFileAgain(connection, false);
            // Written after the kept ones or not at all, so that a chat's records are stored in their order.
            if (const std::exception_ptr stopped = writeKept(connection)) {
                keep({std::move(key), std::move(block)});
                std::rethrow_exception(stopped);
            }
            try {
                writeOnce(connection, block);
            } catch (...) {
                if (isPassing(std::current_exception())) {
                    keep({std::move(key), std::move(block)});
                }
                throw;
            }
            // Written to the memory that stands in for the file: kept for the file.
            if (store_ == Store::memoryUntilFileOpens) {
                keep({std::move(key), std::move(block), true});
            }
        });
    } catch (...) {
        logger_.log(std::current_exception(), "Database write operation failed");
        throw;
    }
}

bool DatabaseManager::isPassing(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const Platform::SQLite::DatabaseError& failure) {
        switch (failure.resultCode()) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_FULL:
        case SQLITE_IOERR:
            return true;
        case SQLITE_READONLY:
            return failure.extendedResultCode() != SQLITE_READONLY_DBMOVED;
        default:
            return false;
        }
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

bool DatabaseManager::isMoved(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const Platform::SQLite::DatabaseError& failure) {
        return failure.extendedResultCode() == SQLITE_READONLY_DBMOVED;
    } catch (...) {
        return false;
    }
}

bool DatabaseManager::isIOError(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const Platform::SQLite::DatabaseError& failure) {
        return failure.resultCode() == SQLITE_IOERR;
    } catch (...) {
        return false;
    }
}

DatabaseManager::PathStatus DatabaseManager::identity(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        // Only a path that names nothing is a file gone; a path that cannot be looked at says nothing of a move.
        return {std::nullopt, errno == ENOENT || errno == ENOTDIR};
    }
    return {FileIdentity{static_cast<std::uintmax_t>(status.st_dev), static_cast<std::uintmax_t>(status.st_ino)},
            false};
}

std::unique_ptr<Database> DatabaseManager::openAtPath() {
    auto db = openFile(file_->path, file_->prepare);
    if (db->isReadOnly()) {
        store_ = Store::memoryForGood;
        logReadOnly();
        return memoryCopy(*db, lastChats_ ? *lastChats_ : Chats{});
    }
    db = migrated(std::move(db));
    openedAtPath(*db);
    return db;
}

void DatabaseManager::logReadOnly() {
    if (std::exchange(readOnlyLogged_, true)) {
        return;
    }
    logger_.log(RuvoLoggingCore::LogLevel::error,
                "The database file " + file_->path.string() + " cannot be written (" + whyReadOnly(file_->path) +
                    "); its history is shown and this session's records are kept in memory");
}

void DatabaseManager::openedAtPath(Database& db) {
    store_ = Store::file;
    openedFile_ = identity(file_->path).file;
    folderDevice_ = nearestFolderDevice(file_->path.parent_path());
    rememberChats(db);
}

void DatabaseManager::openFailed(const std::exception_ptr& error, std::string_view during) {
    openedFile_.reset();
    const std::string file = "the database file " + file_->path.string();
    if (isPassingOpenFailure(error)) {
        store_ = Store::memoryUntilFileOpens;
        nextTry_ = clock_() + retryInterval;
        logger_.log(error, "Failed to open " + file + std::string(during) +
                               "; continuing in memory and trying it again before later writes");
    } else {
        store_ = Store::memoryForGood;
        logger_.log(error, "Failed to open " + file + std::string(during) + "; continuing in memory for this session");
    }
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
    if (file_) {
        if (auto chats = readChats(db)) {
            lastChats_ = std::make_unique<const Chats>(std::move(*chats));
        }
    }
}

void DatabaseManager::writeChats(Database& db, const Chats& chats) {
    try {
        db.inWriteTransaction([&chats](Database& fresh) {
            for (const Chat& chat : chats.chats) {
                (void)Platform::SQLite::insertOrIgnore(fresh, chat);
            }
            if (chats.settings) {
                try {
                    chats.settings->save(fresh);
                } catch (...) {
                    // Its chat was not readable: the mark is left out.
                }
            }
        });
    } catch (...) {
        persistenceLogger().log(std::current_exception(), "Failed to keep the chats in the new database");
    }
}

std::unique_ptr<Database> DatabaseManager::memoryCopy(Database& db, const Chats& chats) {
    auto memory = Database::openInMemory();
    try {
        db.backup(*memory);
        return migrated(std::move(memory));
    } catch (...) {
        logger_.log(std::current_exception(), "Failed to copy the database into memory; keeping its chats only");
    }
    memory = migrated(Database::openInMemory());
    writeChats(*memory, chats);
    return memory;
}

void DatabaseManager::tryFileAgain(std::unique_ptr<Database>& connection, bool force) {
    if (store_ != Store::memoryUntilFileOpens) {
        return;
    }
    const auto now = clock_();
    if (!force && now < nextTry_) {
        return;
    }
    nextTry_ = now + retryInterval;
    if (identity(file_->path).missing && folderMountGone()) {
        return;
    }
    std::unique_ptr<Database> db;
    try {
        db = openFile(file_->path, file_->prepare);
        if (db->isReadOnly()) {
            // The session's records stay where they are, in memory.
            store_ = Store::memoryForGood;
            logReadOnly();
            return;
        }
        db = migrated(std::move(db));
    } catch (...) {
        if (!isPassingOpenFailure(std::current_exception())) {
            openFailed(std::current_exception(), " again");
        }
        return;
    }
    writeChats(*db, readChats(*connection).value_or(lastChats_ ? *lastChats_ : Chats{}));
    connection = std::move(db);
    openedAtPath(*connection);
    logger_.log(RuvoLoggingCore::LogLevel::info, "Opened the database file " + file_->path.string() +
                                                     " again; what this session kept in memory is written to it");
}

std::exception_ptr DatabaseManager::writeKept(std::unique_ptr<Database>& connection) {
    if (file_ && store_ != Store::file) {
        // Memory: it takes what it lacks; the file, while it is tried again, is still to take all of them.
        for (KeptWrite& write : kept_) {
            if (!std::exchange(write.inStore, true)) {
                try {
                    connection->inWriteTransaction(write.block);
                } catch (...) {
                    logger_.log(std::current_exception(), "A kept write failed in memory");
                }
            }
        }
        if (store_ == Store::memoryForGood) {
            kept_.clear();
        }
        return nullptr;
    }
    std::size_t written = 0;
    std::exception_ptr stopped;
    while (!kept_.empty()) {
        try {
            writeOnce(connection, kept_.front().block);
            ++written;
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            if (isPassing(error)) {
                stopped = error;
                break;
            }
            logger_.log(error, "Dropped a kept write that failed again");
        }
        if (store_ != Store::file) {
            // The file went away under this write, which went to memory in its place: the rest follow it there,
            // and all of them wait for the file.
            kept_.front().inStore = true;
            static_cast<void>(writeKept(connection));
            break;
        }
        kept_.pop_front();
    }
    if (written > 0) {
        logger_.log(RuvoLoggingCore::LogLevel::info, "Wrote " + std::to_string(written) + " kept writes");
    }
    return stopped;
}

void DatabaseManager::keep(KeptWrite write) {
    if (!write.key.empty()) {
        for (KeptWrite& kept : kept_) {
            if (kept.key == write.key) {
                kept.block = std::move(write.block);
                kept.inStore = write.inStore;
                return;
            }
        }
    }
    if (kept_.size() >= (store_ == Store::file ? keptWriteLimit : waitingForFileLimit)) {
        logger_.log(RuvoLoggingCore::LogLevel::error,
                    "Dropped a failed write: " + std::to_string(kept_.size()) + " writes wait already");
        return;
    }
    kept_.push_back(std::move(write));
    if (!kept_.back().inStore) {
        logger_.log(RuvoLoggingCore::LogLevel::warning, "Kept a failed write to write it again before the next one (" +
                                                            std::to_string(kept_.size()) + " waiting)");
    }
}

bool DatabaseManager::replaceIfDamagedOrMoved(std::unique_ptr<Database>& connection, const std::exception_ptr& error) {
    if (!file_ || store_ != Store::file) {
        return false;
    }
    const bool damaged = error && isDamage(error);
    const bool failed = error && (isMoved(error) || isIOError(error));
    const PathStatus found = identity(file_->path);
    if (!openedFile_ && found.file && !damaged && !failed) {
        // The file could not be looked at when it was opened; this is it.
        openedFile_ = found.file;
    }
    // SQLite tells of a move only when a write begins to change the file, and compares no device; the identity
    // finds the rest, and a move before a read.
    const bool same = !found.missing && (!found.file || found.file == openedFile_);
    if (!damaged && !failed && same) {
        return false;
    }
    const std::string path = file_->path.string();
    const Chats carried = readChats(*connection).value_or(lastChats_ ? *lastChats_ : Chats{});
    if (!damaged && found.missing) {
        if (folderMountGone()) {
            logger_.log(RuvoLoggingCore::LogLevel::warning,
                        "The folder of the database file " + path +
                            " is gone from the file system it was opened on; continuing in memory and trying the "
                            "file again before later writes");
            connection = memoryCopy(*connection, carried);
            openedFile_.reset();
            store_ = Store::memoryUntilFileOpens;
            nextTry_ = clock_() + retryInterval;
            return true;
        }
        // Nothing stands at the path: the database this connection still has open goes there whole.
        std::unique_ptr<Database> copy;
        try {
            copy = openFile(file_->path, file_->prepare);
            connection->backup(*copy);
            copy = migrated(std::move(copy));
        } catch (...) {
            logger_.log(std::current_exception(), "Failed to copy the database moved away from " + path);
            copy.reset();
        }
        if (copy && !copy->isReadOnly()) {
            logger_.log(RuvoLoggingCore::LogLevel::warning,
                        "The database file " + path +
                            " was moved away while open; a copy of the database it had open takes its place");
            connection = std::move(copy);
            openedAtPath(*connection);
            return true;
        }
        copy.reset();
    }
    // Closed before the file is set aside or opened again, so that it writes nothing more to the old one, nor a
    // journal beside the new one.
    std::unique_ptr<Database> spare;
    try {
        if (damaged) {
            spare = migrated(Database::openInMemory());
            writeChats(*spare, carried);
        } else {
            spare = memoryCopy(*connection, carried);
        }
    } catch (...) {
        logger_.log(std::current_exception(), "Failed to open the in-memory database");
        return false;
    }
    connection.reset();
    const std::optional<FileIdentity> opened = std::exchange(openedFile_, std::nullopt);
    const auto now = identity(file_->path).file;
    if (!damaged) {
        if (same) {
            logger_.log(error, "The database file " + path + " failed while open; opening it again");
        } else {
            logger_.log(
                RuvoLoggingCore::LogLevel::warning,
                found.missing
                    ? "The database file " + path + " was moved away while open; a fresh database takes its place"
                    : "The database file " + path + " was replaced while open; going on with the one now in its place");
        }
    } else if (now && now == opened) {
        try {
            const std::filesystem::path aside = setAside(file_->path);
            logger_.log(error, "The database file " + path + " is damaged; it is kept as " + aside.string() +
                                   " and a fresh database takes its place");
        } catch (...) {
            logger_.log(std::current_exception(),
                        "Failed to set the damaged database " + path + " aside; continuing in memory for this session");
            connection = std::move(spare);
            store_ = Store::memoryForGood;
            return true;
        }
    } else {
        // Another storage on the same file may have set it aside already and started the fresh one found there now.
        logger_.log(error, "The damaged database file " + path +
                               " was replaced by another storage; going on with the new one");
    }
    try {
        connection = openAtPath();
        writeChats(*connection, carried);
    } catch (...) {
        openFailed(std::current_exception(), "");
        connection = std::move(spare);
    }
    return true;
}

} // namespace RuvoPersistence
