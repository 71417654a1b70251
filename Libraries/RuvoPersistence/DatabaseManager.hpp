#pragma once

#include <RuvoLoggingCore/Logger.hpp>

#include <Platform/Concurrency/Task.hpp>
#include <Platform/Foundation/URL.hpp>
#include <Platform/SQLite/DatabaseQueue.hpp>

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
/// steps; when either fails the failure is logged once and the manager goes on with a fresh database in memory
/// for the rest of its life. Reads and writes wait for the opening, then run one at a time on the database's
/// queue; a failure is logged once and reaches the caller unchanged.
///
/// A manager made for a file also looks after it while it runs: a read or write that finds the file damaged sets it
/// aside, with its journal files, under a name that says so, and goes on with a fresh file in its place that keeps
/// the chats and the active chat; a read or write that finds the file moved (renamed or deleted, or another file put
/// at its path) opens the file at the path again, or a fresh one when nothing is there, keeping the chats and the
/// active chat as well; a chat record whose write failed for a passing cause is kept and written again, in its
/// order, before the next write.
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

    /// How many failed record writes are kept at most; while that many wait, a further one is dropped.
    static constexpr std::size_t keptWriteLimit = 256;

    /// Creates the location's parent folder with its missing parents and sets it to mode 0700 (a failure of that
    /// is logged and the opening goes on), then opens (or creates) the file and runs `prepare` on it.
    [[nodiscard]] static Opener fileOpener(const Platform::Foundation::URL& location, Preparation prepare = {});
    /// A new, private, unnamed database in memory.
    [[nodiscard]] static Opener memoryOpener();

    /// The file at `location`, opened as `fileOpener` does, with a database in memory as the fallback.
    explicit DatabaseManager(const Platform::Foundation::URL& location, Preparation prepare = {});
    /// Starts the open task and returns at once. `fallback` stands in when `opener` or the schema steps fail; when it
    /// fails too, the failure is logged and every read and write throws it. Nothing is ever set aside.
    explicit DatabaseManager(Opener opener, Opener fallback = memoryOpener());
    /// Waits for the opening, so that it never runs on past the manager with what it was given, then tries the
    /// kept record writes a last time.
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
                static_cast<void>(writeKept(connection));
                return writeOnce(connection, block);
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

    /// Whether `error` is a failure that may pass: SQLite's busy, locked, full or read-only, but not read-only because
    /// the file moved, which stays so for the connection.
    [[nodiscard]] static bool isPassing(const std::exception_ptr& error);
    /// Whether `error` is SQLite's finding that the file is damaged or not a database.
    [[nodiscard]] static bool isDamage(const std::exception_ptr& error);
    /// Whether `error` is SQLite's finding that the file was renamed or deleted while the connection had it open.
    [[nodiscard]] static bool isMoved(const std::exception_ptr& error);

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
    struct KeptWrite {
        std::string key;
        RecordWrite block;
    };

    DatabaseManager(std::optional<FileLocation> file, Opener opener, Opener fallback);

    [[nodiscard]] static std::optional<FileIdentity> identity(const std::filesystem::path& path);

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
    /// moved, or the file at the path is no longer the one `connection` has open, leaves it where it is. Either way
    /// puts the database at the path in `connection`'s place, a fresh one when nothing is there, and answers true.
    /// Runs on the queue.
    [[nodiscard]] bool replaceIfDamagedOrMoved(std::unique_ptr<Database>& connection, const std::exception_ptr& error);

    RuvoLoggingCore::Logger logger_;
    std::optional<FileLocation> file_;
    // Touched only on the database queue (the open task sets `openedFile_` before any access can run): the file the
    // connection is on, none while it is on memory; and the kept record writes, oldest first.
    std::optional<FileIdentity> openedFile_;
    std::deque<KeptWrite> kept_;
    Platform::Concurrency::Task<std::shared_ptr<DatabaseQueue>> openTask_;
};

} // namespace RuvoPersistence
