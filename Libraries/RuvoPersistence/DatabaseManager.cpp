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
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace RuvoPersistence {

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

/// What of a damaged database the fresh one keeps, so that the chats the user is in go on: the chat rows and the
/// active-chat mark, as far as they can be read.
struct CarriedOver {
    std::vector<Chat> chats;
    std::optional<Settings> settings;

    static CarriedOver read(Database& db) {
        CarriedOver carried;
        try {
            carried.chats = db.fetchAll<Chat>(R"(SELECT * FROM "chat")");
        } catch (...) {
            carried.chats.clear();
        }
        try {
            carried.settings = db.fetchOne<Settings>(R"(SELECT * FROM "settings")");
        } catch (...) {
            carried.settings.reset();
        }
        return carried;
    }

    void write(Database& db) const {
        try {
            db.inWriteTransaction([this](Database& fresh) {
                for (const Chat& chat : chats) {
                    (void)Platform::SQLite::insertOrIgnore(fresh, chat);
                }
                if (settings) {
                    try {
                        settings->save(fresh);
                    } catch (...) {
                        // Its chat was not readable: the mark is left out.
                    }
                }
            });
        } catch (...) {
            persistenceLogger().log(std::current_exception(), "Failed to keep the chats in the fresh database");
        }
    }
};

} // namespace

DatabaseManager::Opener DatabaseManager::fileOpener(const Platform::Foundation::URL& location, Preparation prepare) {
    return [path = location.filePath(), prepare = std::move(prepare)] {
        return std::make_shared<DatabaseQueue>(openFile(path, prepare));
    };
}

DatabaseManager::Opener DatabaseManager::memoryOpener() {
    return [] { return DatabaseQueue::openInMemory(); };
}

DatabaseManager::DatabaseManager(const Platform::Foundation::URL& location, Preparation prepare)
    : DatabaseManager(FileLocation{location.filePath(), prepare}, fileOpener(location, prepare), memoryOpener()) {}

DatabaseManager::DatabaseManager(Opener opener, Opener fallback)
    : DatabaseManager(std::nullopt, std::move(opener), std::move(fallback)) {}

DatabaseManager::DatabaseManager(std::optional<FileLocation> file, Opener opener, Opener fallback)
    : logger_(persistenceLogger()), file_(std::move(file)),
      openTask_(Platform::Concurrency::Task<std::shared_ptr<DatabaseQueue>>::detached(
          [this, opener = std::move(opener), fallback = std::move(fallback), logger = logger_] {
              try {
                  auto queue = openAndMigrate(opener);
                  if (file_) {
                      openedFile_ = identity(file_->path);
                  }
                  return queue;
              } catch (...) {
                  // The failed database, if any, is released here: nothing of this session reaches the file.
                  logger.log(std::current_exception(),
                             "Failed to open the database; continuing in memory for this session");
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
    if (kept_.empty()) {
        return;
    }
    try {
        queue->withConnection([this](std::unique_ptr<Database>& connection) {
            static_cast<void>(replaceIfDamagedOrMoved(connection, nullptr));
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

std::optional<DatabaseManager::FileIdentity> DatabaseManager::identity(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return FileIdentity{static_cast<std::uintmax_t>(status.st_dev), static_cast<std::uintmax_t>(status.st_ino)};
}

std::exception_ptr DatabaseManager::writeKept(std::unique_ptr<Database>& connection) {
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
                return;
            }
        }
    }
    if (kept_.size() >= keptWriteLimit) {
        logger_.log(RuvoLoggingCore::LogLevel::error,
                    "Dropped a failed write: " + std::to_string(kept_.size()) + " writes wait already");
        return;
    }
    kept_.push_back(std::move(write));
    logger_.log(RuvoLoggingCore::LogLevel::warning, "Kept a failed write to write it again before the next one (" +
                                                        std::to_string(kept_.size()) + " waiting)");
}

bool DatabaseManager::replaceIfDamagedOrMoved(std::unique_ptr<Database>& connection, const std::exception_ptr& error) {
    if (!file_ || !openedFile_) {
        return false;
    }
    const FileIdentity opened = *openedFile_;
    const bool damaged = error && isDamage(error);
    // SQLite tells of a move only when a write begins to change the file, and compares no device; the identity
    // finds the rest, and a move before a read.
    if (!damaged && !(error && isMoved(error)) && identity(file_->path) == opened) {
        return false;
    }
    std::unique_ptr<Database> spare;
    try {
        spare = migrated(Database::openInMemory());
    } catch (...) {
        logger_.log(std::current_exception(), "Failed to open the in-memory database");
        return false;
    }
    const CarriedOver carried = CarriedOver::read(*connection);
    // Closed before the file is set aside or opened again, so that it writes nothing more to the old one, nor a
    // journal beside the new one.
    connection.reset();
    openedFile_.reset();
    const auto found = identity(file_->path);
    if (!damaged) {
        logger_.log(RuvoLoggingCore::LogLevel::warning,
                    found ? "The database file was replaced while open; going on with the one now in its place"
                          : "The database file was moved away while open; a fresh database takes its place");
    } else if (found && *found == opened) {
        try {
            const std::filesystem::path aside = setAside(file_->path);
            logger_.log(error, "The database file is damaged; it is kept as " + aside.string() +
                                   " and a fresh database takes its place");
        } catch (...) {
            logger_.log(std::current_exception(),
                        "Failed to set the damaged database aside; continuing in memory for this session");
            connection = std::move(spare);
            carried.write(*connection);
            return true;
        }
    } else {
        // Another storage on the same file may have set it aside already and started the fresh one found there now.
        logger_.log(error, "The damaged database file was replaced by another storage; going on with the new one");
    }
    try {
        connection = migrated(openFile(file_->path, file_->prepare));
        openedFile_ = identity(file_->path);
    } catch (...) {
        logger_.log(std::current_exception(), "Failed to open the database; continuing in memory for this session");
        connection = std::move(spare);
    }
    carried.write(*connection);
    return true;
}

} // namespace RuvoPersistence
