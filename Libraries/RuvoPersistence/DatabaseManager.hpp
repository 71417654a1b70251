#pragma once

#include <RuvoLoggingCore/Logger.hpp>

#include <Platform/Concurrency/Task.hpp>
#include <Platform/Foundation/URL.hpp>
#include <Platform/SQLite/DatabaseQueue.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace RuvoPersistence {

/// The chat database of one storage. Creating it starts the opening in the background: the opener, then the schema
/// steps; when either fails the failure is logged once and the manager goes on with a fresh database in memory.
/// Reads and writes wait for the opening, then run one at a time on the database's queue; a failure is logged once
/// and reaches the caller unchanged.
///
/// A manager made for a file also looks after it while it runs. A file that can be read but not written (a
/// read-only file or file system) is copied into memory, where the session goes on, and is never written. A file
/// that could not be opened for a passing cause (a full disk, a lock, an I/O error) is tried again before later
/// writes, at most every `retryInterval`; the session goes on in memory meanwhile, and once the file opens, the
/// chats, the active chat and the session's chat records are written to it in their order. A read or write that
/// finds the file damaged sets it aside, with its journal files, under a name that says so, and goes on with a fresh
/// file in its place that keeps the chats and the active chat. A read or write that finds the file moved (renamed
/// or deleted) writes the database it still has open to a new file at the path and goes on there; one that finds
/// another file put at the path goes on with that one, keeping the chats and the active chat; one that meets an I/O
/// error opens the file at the path again. Where the file's folder is found on another file system than the one it
/// was opened on (its mount gone), no file is made there: the session goes on in memory until the file is back. A
/// chat record whose write failed for a passing cause is kept and written again, in its order, before the next
/// write.
class DatabaseManager {
public:
    using Database = Platform::SQLite::Database;
    using DatabaseQueue = Platform::SQLite::DatabaseQueue;
    /// Opens a database; may throw.
    using Opener = std::function<std::shared_ptr<DatabaseQueue>()>;
    /// Runs on each connection to a file as soon as it is open, before the schema steps; may throw.
    using Preparation = std::function<void(Database&)>;
    /// A write of one chat record, run again when it is kept.
    using RecordWrite = std::function<void(Database&)>;
    /// The time that paces the tries of a file that could not be opened.
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    /// How long after a failed try the file is tried again, at the next write.
    static constexpr std::chrono::seconds retryInterval{5};

    /// How many failed record writes are kept at most; while that many wait, a further one is dropped.
    static constexpr std::size_t keptWriteLimit = 256;
    /// How many of the session's record writes wait at most, in memory, for a file that could not be opened: the
    /// records themselves are in memory already, and a long session on a full disk must not lose its oldest.
    static constexpr std::size_t waitingForFileLimit = 16384;

    /// Creates the location's parent folder with its missing parents and sets it to mode 0700 (a failure of that
    /// is logged and the opening goes on), then opens (or creates) the file and runs `prepare` on it.
    [[nodiscard]] static Opener fileOpener(const Platform::Foundation::URL& location, Preparation prepare = {});
    /// A new, private, unnamed database in memory.
    [[nodiscard]] static Opener memoryOpener();

    /// The file at `location`, opened as `fileOpener` does, with a database in memory as the fallback. `clock`
    /// (the steady clock when empty) paces the tries of a file that could not be opened.
    explicit DatabaseManager(const Platform::Foundation::URL& location, Preparation prepare = {}, Clock clock = {});
    /// Starts the open task and returns at once. `fallback` stands in when `opener` or the schema steps fail; when it
    /// fails too, the failure is logged and every read and write throws it. Nothing is ever set aside.
    explicit DatabaseManager(Opener opener, Opener fallback = memoryOpener());
    /// Waits for the opening, so that it never runs on past the manager with what it was given, then tries the
    /// kept record writes a last time (and a file that could not be opened, for what the session kept in memory).
    ~DatabaseManager();
    DatabaseManager(const DatabaseManager&) = delete;
    DatabaseManager& operator=(const DatabaseManager&) = delete;

    /// Runs `block(Database&)` in a transaction that cannot write, once the database is open. It reads the file now
    /// at the location, not one that was moved away from it.
    template <typename Block> auto performRead(Block&& block) -> std::invoke_result_t<Block&, Database&> {
        using R = std::invoke_result_t<Block&, Database&>;
        const std::shared_ptr<DatabaseQueue> queue = database();
        try {
            return queue->withConnection([&](std::unique_ptr<Database>& connection) -> R {
                static_cast<void>(replaceIfDamagedOrMoved(connection, nullptr));
                try {
                    return connection->inReadTransaction(block);
                } catch (...) {
                    static_cast<void>(replaceIfDamagedOrMoved(connection, std::current_exception()));
                    throw;
                }
            });
        } catch (...) {
            logger_.log(std::current_exception(), "Database read operation failed");
            throw;
        }
    }

    /// Runs `block(Database&)` in one write transaction, committed when it returns, rolled back when it throws. The
    /// kept record writes are tried first; the block runs whether or not they could be written.
    template <typename Block> auto performWrite(Block&& block) -> std::invoke_result_t<Block&, Database&> {
        using R = std::invoke_result_t<Block&, Database&>;
        const std::shared_ptr<DatabaseQueue> queue = database();
        try {
            return queue->withConnection([&](std::unique_ptr<Database>& connection) -> R {
                static_cast<void>(replaceIfDamagedOrMoved(connection, nullptr));
                tryFileAgain(connection, false);
                static_cast<void>(writeKept(connection));
                if constexpr (std::is_void_v<R>) {
                    writeOnce(connection, block);
                    rememberChats(*connection);
                } else {
                    R value = writeOnce(connection, block);
                    rememberChats(*connection);
                    return value;
                }
            });
        } catch (...) {
            logger_.log(std::current_exception(), "Database write operation failed");
            throw;
        }
    }

    /// Writes one chat record (a message, a card's state, a vote, a session's messages) as `performWrite` does, after
    /// the kept ones. When it fails for a passing cause (the file busy or locked, the disk full, the file read-only
    /// for now), or a kept one before it still does, it is kept to be written again before any later write, and the
    /// error is thrown all the same. A kept write of the same non-empty `key` is replaced in its place, so that a
    /// card's or a vote's latest state is the one written. A failure of any other cause is only thrown.
    void performRecordWrite(RecordWrite block, std::string key = {});

    /// Whether `error` is a failure that may pass: SQLite's busy, locked, full, read-only (but not read-only because
    /// the file moved, which stays so for the connection) or an I/O error.
    [[nodiscard]] static bool isPassing(const std::exception_ptr& error);
    /// Whether `error` is SQLite's finding that the file is damaged or not a database.
    [[nodiscard]] static bool isDamage(const std::exception_ptr& error);
    /// Whether `error` is SQLite's finding that the file was renamed or deleted while the connection had it open.
    [[nodiscard]] static bool isMoved(const std::exception_ptr& error);
    /// Whether `error` is an I/O error of SQLite's (of the SQLITE_IOERR family).
    [[nodiscard]] static bool isIOError(const std::exception_ptr& error);

private:
    struct FileLocation {
        std::filesystem::path path;
        Preparation prepare;
    };
    /// Which file a path names, so that a file another storage put in the place of ours is not taken for it.
    struct FileIdentity {
        std::uintmax_t device = 0;
        std::uintmax_t inode = 0;
        friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
    };
    /// What stands at a path: a file, nothing (`missing`), or, when neither could be told (the path cannot be
    /// looked at: no permission, an I/O error, a stale network handle), neither.
    struct PathStatus {
        std::optional<FileIdentity> file;
        bool missing = false;
    };
    struct KeptWrite {
        std::string key;
        RecordWrite block;
        /// Written to the database in memory that stands in for the file, which still lacks it.
        bool inStore = false;
    };
    /// The chat rows and the settings row, all a database that takes another's place needs so that the chats go on.
    struct Chats;
    /// Where the session's records go.
    enum class Store {
        file,                 ///< the database the manager was made for
        memoryUntilFileOpens, ///< memory, while the file that could not be opened for a passing cause is tried again
        memoryForGood,        ///< memory for the rest of the manager's life
    };

    DatabaseManager(std::optional<FileLocation> file, Opener opener, Opener fallback, Clock clock);

    [[nodiscard]] static PathStatus identity(const std::filesystem::path& path);

    /// Opens the file at the path and runs the schema steps; a file SQLite opened read-only comes back as a copy in
    /// memory, with the store set to `memoryForGood` and the cause logged. Throws what the opening threw.
    [[nodiscard]] std::unique_ptr<Database> openAtPath();
    /// Logs that the file cannot be written and why, once per manager.
    void logReadOnly();
    /// Takes note of the file just opened at the path.
    void openedAtPath(Database& db);
    /// After the open of the file failed with `error`: logs it and sets the store to memory, tried again later for a
    /// passing cause.
    void openFailed(const std::exception_ptr& error, std::string_view during);
    /// Whether nothing of the file's folder is found on the file system it was opened on any more: the nearest folder
    /// on the way to it that exists is on another device (a mount point whose mount has gone) or cannot be looked at.
    [[nodiscard]] bool folderMountGone() const;

    /// The chats of `db`, or none when they cannot be read.
    [[nodiscard]] static std::optional<Chats> readChats(Database& db);
    /// Keeps `db`'s chats as the last known ones. Runs on the queue.
    void rememberChats(Database& db);
    /// Writes `chats` into `db`, as far as they fit.
    static void writeChats(Database& db, const Chats& chats);
    /// A database in memory holding all of `db` when it can be read, else a fresh one holding `chats`.
    [[nodiscard]] std::unique_ptr<Database> memoryCopy(Database& db, const Chats& chats);

    /// While the store is memory until the file opens: once the interval since the last try has passed (or
    /// `force`), tries the file again; when it opens, writes the chats of the memory store to it and puts it in the
    /// connection's place, so that the kept writes go to it next. Runs on the queue.
    void tryFileAgain(std::unique_ptr<Database>& connection, bool force);

    /// Waits for the open task; throws only when even the fallback failed.
    [[nodiscard]] std::shared_ptr<DatabaseQueue> database() const { return openTask_.value(); }

    /// Runs `block` in a write transaction; when the file is found damaged or moved, replaces the database and runs
    /// the block once more on the new one.
    template <typename Block>
    auto writeOnce(std::unique_ptr<Database>& connection, Block& block) -> std::invoke_result_t<Block&, Database&> {
        try {
            return connection->inWriteTransaction(block);
        } catch (...) {
            if (!replaceIfDamagedOrMoved(connection, std::current_exception())) {
                throw;
            }
        }
        return connection->inWriteTransaction(block);
    }

    /// Writes the kept writes in order, dropping those that fail for good; answers the passing failure that stopped
    /// it, if any. Runs on the queue.
    [[nodiscard]] std::exception_ptr writeKept(std::unique_ptr<Database>& connection);
    /// Keeps a failed write. Runs on the queue.
    void keep(KeptWrite write);
    /// When `error` (none for a check before an access) says the file is damaged, sets it aside; when it says the file
    /// moved or failed with an I/O error, or the file at the path is no longer the one `connection` has open, leaves
    /// it where it is. Either way puts the database at the path in `connection`'s place, answering true: a copy of
    /// the one it had open when nothing is there (a fresh one when that cannot be read), or memory when the file
    /// cannot be opened or its folder's mount is gone. Runs on the queue.
    [[nodiscard]] bool replaceIfDamagedOrMoved(std::unique_ptr<Database>& connection, const std::exception_ptr& error);

    RuvoLoggingCore::Logger logger_;
    std::optional<FileLocation> file_;
    Clock clock_;
    // Touched only on the database queue (the open task sets them before any access can run): where the records go;
    // the file the connection is on, and the device of its folder then; when the file is tried next; the chats last
    // read or written; whether the file was found read-only; and the kept record writes, oldest first.
    Store store_ = Store::file;
    std::optional<FileIdentity> openedFile_;
    std::optional<std::uintmax_t> folderDevice_;
    std::chrono::steady_clock::time_point nextTry_{};
    std::unique_ptr<const Chats> lastChats_;
    bool readOnlyLogged_ = false;
    std::deque<KeptWrite> kept_;
    Platform::Concurrency::Task<std::shared_ptr<DatabaseQueue>> openTask_;
};

} // namespace RuvoPersistence
