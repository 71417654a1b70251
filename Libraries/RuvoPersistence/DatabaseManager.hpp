#pragma once

#include <RuvoLoggingCore/Logger.hpp>

#include <Platform/Concurrency/Clock.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/Foundation/URL.hpp>
#include <Platform/SQLite/DatabaseQueue.hpp>

#include <atomic>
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
/// A manager made for a file holds to one rule through whatever the file meets (a full disk, an I/O error, a file
/// that cannot be opened or written, a lock held elsewhere, a file moved, removed or replaced, a folder renamed, a
/// mount gone): every write of the session is in the file or waits for it, in order. A write the file cannot take
/// goes to the session's store in memory (a copy of the file, as far as it could be read), where it and every write
/// after it wait; the failure is logged, naming the file and the error, and never reaches the caller. While
/// anything waits, the file is tried again before each write, at every `retryInterval` and when the manager goes; a
/// file that takes seconds to fail (a network home that does not answer) holds up only the access that met it: it is
/// not read again for the session's store, and is tried again only once a look at it from beside the queue answers;
/// what it takes is decided by what stands at the path: the same file takes the waiting writes in their order, a
/// missing or newly made one the whole store the session holds, and another chat database put there (a sync tool's)
/// the chats and the waiting writes. Only SQLite's finding that a file it can read is damaged sets the file aside,
/// under a name that says so, for a fresh one. A chat folder held by this process's `DataFolderLock` is written in
/// only while the lock holds the folder at its path.
class DatabaseManager {
public:
    using Database = Platform::SQLite::Database;
    using DatabaseQueue = Platform::SQLite::DatabaseQueue;
    /// Opens a database; may throw.
    using Opener = std::function<std::shared_ptr<DatabaseQueue>()>;
    /// Runs on each connection to a file as soon as it is open, before the schema steps; may throw.
    using Preparation = std::function<void(Database&)>;
    /// A write, run again on the file when it waited for it. It holds what it writes by value.
    using RecordWrite = std::function<void(Database&)>;
    /// The time that paces the tries of the file while writes wait for it.
    using Clock = std::shared_ptr<const Platform::Concurrency::Clock>;

    /// How often the file is tried again while writes wait for it, beside the try before each write.
    static constexpr Platform::Concurrency::Duration retryInterval =
        Platform::Concurrency::Duration::seconds(std::int64_t{5});
    /// Every so many writes waiting in memory, a line says so.
    static constexpr std::size_t waitingLogStep = 10000;

    /// Creates the location's parent folder with its missing parents and sets it to mode 0700 (a failure of that
    /// is logged and the opening goes on), then opens (or creates) the file and runs `prepare` on it.
    [[nodiscard]] static Opener fileOpener(const Platform::Foundation::URL& location, Preparation prepare = {});
    /// A new, private, unnamed database in memory.
    [[nodiscard]] static Opener memoryOpener();

    /// The file at `location`, its folder made and set to mode 0700 and `prepare` run on it as `fileOpener` does, and
    /// held by this process's `DataFolderLock` while it writes there, with the session's store in memory while the
    /// file cannot take its writes. `clock` (the continuous clock when empty) paces the tries of the file.
    explicit DatabaseManager(const Platform::Foundation::URL& location, Preparation prepare = {}, Clock clock = {});
    /// Starts the open task and returns at once. `fallback` stands in when `opener` or the schema steps fail; when it
    /// fails too, the failure is logged and every read and write throws it. Nothing is ever kept for a file.
    explicit DatabaseManager(Opener opener, Opener fallback = memoryOpener());
    /// Waits for the opening and the tries, then tries the file a last time for what waits; what it still cannot
    /// take is logged as lost.
    ~DatabaseManager();
    DatabaseManager(const DatabaseManager&) = delete;
    DatabaseManager& operator=(const DatabaseManager&) = delete;

    /// Runs `block(Database&)` in a transaction that cannot write, once the database is open, on the session's
    /// store: the file now at the location, or memory while writes wait for it.
    template <typename Block> auto performRead(Block&& block) -> std::invoke_result_t<Block&, Database&> {
        using R = std::invoke_result_t<Block&, Database&>;
        if constexpr (std::is_void_v<R>) {
            access(false, [&](Database& db) { db.inReadTransaction(block); }, nullptr, {});
        } else {
            std::optional<R> value;
            access(false, [&](Database& db) { value.emplace(db.inReadTransaction(block)); }, nullptr, {});
            return std::move(*value);
        }
    }

    /// Runs `block(Database&)` in one write transaction, committed when it returns, rolled back when it throws. A
    /// copy of the block waits for the file when the file cannot take it: the block holds what it writes by value.
    /// What the block throws itself (a constraint, a missing row) reaches the caller, and nothing of it is kept.
    template <typename Block> auto performWrite(Block block) -> std::invoke_result_t<Block&, Database&> {
        using R = std::invoke_result_t<Block&, Database&>;
        RecordWrite keepable = [block](Database& db) mutable { static_cast<void>(std::invoke(block, db)); };
        if constexpr (std::is_void_v<R>) {
            access(true, [&](Database& db) { db.inWriteTransaction(block); }, std::move(keepable), {});
        } else {
            std::optional<R> value;
            access(true, [&](Database& db) { value.emplace(db.inWriteTransaction(block)); }, std::move(keepable), {});
            return std::move(*value);
        }
    }

    /// Writes one chat record (a message, a card's state, a vote, a session's messages) as `performWrite` does. A
    /// write of the same non-empty `key` that still waits for the file is replaced in its place, so that a card's or
    /// a vote's latest state is the one written.
    void performRecordWrite(RecordWrite block, std::string key = {});

    /// Whether `error` is a failure of the storage (SQLite's busy, locked, full, read-only, cannot open, I/O,
    /// damage and the like, or the file system's) rather than of what was written.
    [[nodiscard]] static bool isStorageFault(const std::exception_ptr& error);
    /// Whether `error` is SQLite's finding that the file is damaged or not a database.
    [[nodiscard]] static bool isDamage(const std::exception_ptr& error);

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
        int error = 0;
    };
    struct Waiting {
        std::string key;
        RecordWrite block;
    };
    /// A connection to the file, with what keeps the path it was opened by valid (the folder, opened, of a path too
    /// long for SQLite, which opens it through the folder's descriptor).
    struct OpenFile {
        std::unique_ptr<Database> db;
        std::shared_ptr<const void> pathHold;
    };
    /// The chat rows and the settings row, all a database that takes another's place needs so that the chats go on.
    struct Chats;
    /// Where the session's writes go.
    enum class Store {
        file,          ///< the database the manager was made for
        memory,        ///< memory, where the writes wait for the file, which is tried again
        memoryForGood, ///< memory for the rest of the manager's life (no file, or none that could ever open)
    };

    DatabaseManager(std::optional<FileLocation> file, Opener opener, Opener fallback, Clock clock);

    /// Runs `run` on the session's store after the checks every access makes; for a write, keeps `keepable` when it
    /// went to memory. Logs a failure and rethrows it.
    void access(bool write, const std::function<void(Database&)>& run, RecordWrite keepable, std::string key);
    /// The same on the queue, for a manager made for a file.
    void accessFile(std::unique_ptr<Database>& connection, bool write, const std::function<void(Database&)>& run,
                    RecordWrite& keepable, std::string& key);

    [[nodiscard]] static PathStatus identity(const std::filesystem::path& path);

    /// The open task of a manager made for a file.
    [[nodiscard]] std::shared_ptr<DatabaseQueue> openAtStart();
    /// Makes the file's folder, sets its mode, asks the folder's lock and opens the file, by a path SQLite can
    /// take. Throws what failed.
    [[nodiscard]] OpenFile openFile();
    /// Puts the opened file in the connection's place and takes note of it.
    void useFile(std::unique_ptr<Database>& connection, OpenFile opened);
    /// Logs `line` with `error`, or at `level` when there is none.
    void logFailure(const std::exception_ptr& error, RuvoLoggingCore::LogLevel level, const std::string& line) const;
    /// Logs that the file cannot be written and why, once until it is written again.
    void logReadOnly();
    /// Whether nothing of the file's folder is found on the file system it was opened on any more: the nearest folder
    /// on the way to it that exists is on another device (a mount point whose mount has gone) or cannot be looked at.
    [[nodiscard]] bool folderMountGone() const;

    /// The chats of `db`, or none when they cannot be read.
    [[nodiscard]] static std::optional<Chats> readChats(Database& db);
    /// Keeps `db`'s chats as the last known ones.
    void rememberChats(Database& db);
    /// Writes `chats` into `db`, as far as they fit.
    void writeChats(Database& db, const Chats& chats);
    /// The chats of the connection, or the last known ones.
    [[nodiscard]] Chats carriedChats(Database& connection);

    /// After the file failed with `error` (none when the path no longer names it, `why` saying so): when SQLite
    /// finds the file it can read damaged, sets it aside; either way the session's store becomes memory, holding a
    /// copy of the file as far as it can be read, or, when the failure was `slow`, its chats as last known.
    void fileFailed(std::unique_ptr<Database>& connection, const std::exception_ptr& error, std::string_view why,
                    bool slow = false);
    /// What of the file the session's store in memory starts with.
    enum class Kept {
        copy,      ///< a copy of it, or its chats when it cannot be copied
        chats,     ///< its chats (the last known ones when they cannot be read)
        lastChats, ///< the chats last known, the file not read at all
    };
    /// Makes the session's store a database in memory, in the connection's place, holding what `kept` says. The
    /// file's connection stays open, unused, until another file takes the store's place: a new file at the path can
    /// then never be taken for it by its number.
    void enterMemory(std::unique_ptr<Database>& connection, Kept kept);
    /// Whether the file at the path, when it is `file`, is damaged as SQLite reads it afresh; a file that cannot be
    /// read says nothing of damage.
    [[nodiscard]] bool damageConfirmed(const std::optional<FileIdentity>& file);
    /// Sets the damaged file aside; answers whether the path is free of it.
    bool setDamagedFileAside(const std::exception_ptr& error);

    /// While writes wait for the file: tries it (when `force`, or once `retryInterval` has passed since the last
    /// try), and when it takes them puts it in the connection's place. Runs on the queue.
    void tryFile(std::unique_ptr<Database>& connection, bool force);
    /// Writes the waiting writes into `db` in their order, a growing number in each transaction, dropping one that
    /// fails of itself; answers the storage failure that stopped it, if any, and counts what it wrote.
    [[nodiscard]] std::exception_ptr writeWaiting(Database& db, std::size_t& written);
    /// Logs a try that failed, once for each new error.
    void tryFailed(const std::exception_ptr& error, std::string_view during);
    /// Keeps a write that went to memory.
    void keep(std::string key, RecordWrite block);
    /// Whether the file answers a reading at once, whatever it answers; runs beside the queue.
    [[nodiscard]] bool fileAnswers() const;
    /// Tries the file every `retryInterval` while the manager lasts.
    void runRetryTimer();

    /// Waits for the open task; throws only when even the fallback failed.
    [[nodiscard]] std::shared_ptr<DatabaseQueue> database() const { return openTask_.value(); }

    RuvoLoggingCore::Logger logger_;
    std::optional<FileLocation> file_;
    Clock clock_;
    // Touched only on the database queue (the open task sets them before any access can run): where the writes go;
    // the file the manager last had open and the device of its folder then; what keeps that file's path open, and its
    // connection while the store is memory; a file found damaged that is still to be set aside; when the file is tried
    // next; the chats last read or written; the last failure of a try that was logged; whether the folder's mode, the
    // read-only file or a journal kept in memory was logged; and the writes waiting for the file, oldest first.
    // Whether the file does not answer (its last failure was slow) is set on the queue and read by the timer too.
    Store store_ = Store::file;
    std::optional<FileIdentity> openedFile_;
    std::optional<std::uintmax_t> folderDevice_;
    std::shared_ptr<const void> pathHold_;
    std::optional<OpenFile> previousFile_;
    std::optional<FileIdentity> damagedFile_;
    Platform::Concurrency::Clock::Instant nextTry_{};
    std::unique_ptr<const Chats> lastChats_;
    std::string lastTryFailure_;
    bool folderModeLogged_ = false;
    bool readOnlyLogged_ = false;
    bool journalInMemoryLogged_ = false;
    std::deque<Waiting> waiting_;
    std::atomic<bool> fileSlow_ = false;
    Platform::Concurrency::Task<std::shared_ptr<DatabaseQueue>> openTask_;
    std::optional<Platform::Concurrency::Task<void>> retryTimer_;
};

} // namespace RuvoPersistence
