#pragma once

#include <RuvoLoggingCore/Logger.hpp>

#include <Platform/Concurrency/Clock.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/Foundation/URL.hpp>
#include <Platform/SQLite/DatabaseQueue.hpp>

#include <any>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace RuvoPersistence {

/// The chat database of one storage.
///
/// Made for an opener, it is that database alone: the opening runs in the background (on failure, the fallback's),
/// and reads and writes wait for it, then run one at a time; a failure is logged once and reaches the caller.
///
/// Made for a file, it follows three rules, each in one place:
/// - The session's writes are its own ordered log. A write is done once it ran on the session's view (the file as
///   first read, or the records it still yields, with every write of the session since) and joined the log under
///   the next sequence number. Reads are answered by the file while it holds the whole log and answers in time, and
///   by the view otherwise, so they are whole whatever the file meets. What a write throws on the view (a
///   constraint, a missing row) is the record's own and reaches the caller; nothing of it is kept.
/// - The file follows the log, in order, on a thread of its own: a write waits at most `answerWait` for the file to
///   take it, and none waits while the file has not answered; what the file does not take stays in the log, which
///   memory alone bounds. Records already in the file (a COMMIT that failed after writing) are taken as written.
/// - What stands at the path decides what the file takes: the same file the log; a missing, new or other chat
///   database the whole view; a damaged one (SQLite's finding, confirmed) is set aside and the fresh file takes the
///   records it still yields, then the view.
/// The close waits at most `closeWait` for the file; what it could not take is named in one line with its count, and
/// the view, which holds it, is kept in a local file of the user's alone (`$XDG_RUNTIME_DIR/RuvoChat`, else the state
/// folder when it is on another file system than the database's), named after the database's path. The next start
/// shows those records and gives them to the file, as it gives the view, before its own writes; then removes them.
class DatabaseManager {
public:
    using Database = Platform::SQLite::Database;
    using DatabaseQueue = Platform::SQLite::DatabaseQueue;
    /// Opens a database; may throw.
    using Opener = std::function<std::shared_ptr<DatabaseQueue>()>;
    /// Runs on each connection to a file as soon as it is open, before the schema steps; may throw.
    using Preparation = std::function<void(Database&)>;
    /// A write, run again on the file. It holds what it writes by value.
    using RecordWrite = std::function<void(Database&)>;
    /// The time that paces the tries of the file and bounds the waits for it.
    using Clock = std::shared_ptr<const Platform::Concurrency::Clock>;

    /// How often the file is tried again while the log holds writes it did not take, beside the try at each write.
    static constexpr Platform::Concurrency::Duration retryInterval =
        Platform::Concurrency::Duration::seconds(std::int64_t{5});
    /// How long a write waits for the file to take it, and an access for the file's first reading.
    static constexpr Platform::Concurrency::Duration answerWait =
        Platform::Concurrency::Duration::milliseconds(std::int64_t{500});
    /// How long the close waits for the file to take the log, whatever the file's mount does.
    static constexpr std::chrono::milliseconds closeWait{3000};
    /// Every so many writes waiting in the log, a line says so.
    static constexpr std::size_t waitingLogStep = 10000;

    /// Creates the location's parent folder with its missing parents and sets it to mode 0700 (a failure of that
    /// is logged and the opening goes on), then opens (or creates) the file and runs `prepare` on it.
    [[nodiscard]] static Opener fileOpener(const Platform::Foundation::URL& location, Preparation prepare = {});
    /// A new, private, unnamed database in memory.
    [[nodiscard]] static Opener memoryOpener();

    /// The file at `location`, its folder made and `prepare` run on it as `fileOpener` does, held by this process's
    /// `DataFolderLock` while it is written there. `clock` (the continuous clock when empty) paces the tries.
    explicit DatabaseManager(const Platform::Foundation::URL& location, Preparation prepare = {}, Clock clock = {});
    /// Starts the open task and returns at once. `fallback` stands in when `opener` or the schema steps fail; when it
    /// fails too, the failure is logged and every read and write throws it.
    explicit DatabaseManager(Opener opener, Opener fallback = memoryOpener());
    /// For a file: waits at most `closeWait` for the file to take the log; what it could not take is kept for the
    /// next start, or, with nowhere to keep it, logged as lost.
    ~DatabaseManager();
    DatabaseManager(const DatabaseManager&) = delete;
    DatabaseManager& operator=(const DatabaseManager&) = delete;

    /// Runs `block(Database&)` in a transaction that cannot write. For a file it may run on the file's thread, and
    /// again on the view when the file does not answer in time: it holds what it reads with by value.
    template <typename Block> auto performRead(Block&& block) -> std::invoke_result_t<Block&, Database&> {
        using R = std::invoke_result_t<Block&, Database&>;
        Read read = [block = std::decay_t<Block>(std::forward<Block>(block))](Database& db) mutable -> std::any {
            if constexpr (std::is_void_v<R>) {
                db.inReadTransaction(block);
                return {};
            } else {
                return db.inReadTransaction(block);
            }
        };
        if constexpr (std::is_void_v<R>) {
            (void)readAny(std::move(read));
        } else {
            return std::any_cast<R>(readAny(std::move(read)));
        }
    }

    /// Runs `block(Database&)` in one write transaction, committed when it returns, rolled back when it throws; for a
    /// file, a copy of the block joins the log: the block holds what it writes by value, and writes the same again
    /// when run again (a record already written is left as it is).
    template <typename Block> auto performWrite(Block block) -> std::invoke_result_t<Block&, Database&> {
        using R = std::invoke_result_t<Block&, Database&>;
        RecordWrite logged = [block](Database& db) mutable { static_cast<void>(std::invoke(block, db)); };
        if constexpr (std::is_void_v<R>) {
            access([&](Database& db) { db.inWriteTransaction(block); }, std::move(logged));
        } else {
            std::optional<R> value;
            access([&](Database& db) { value.emplace(db.inWriteTransaction(block)); }, std::move(logged));
            return std::move(*value);
        }
    }

    /// Writes one chat record as `performWrite` does.
    void performRecordWrite(RecordWrite block);

    /// Whether `error` is a failure of the storage (SQLite's busy, locked, full, read-only, cannot open, I/O,
    /// damage and the like, the file system's, or a folder the lock refuses) rather than of what was written.
    [[nodiscard]] static bool isStorageFault(const std::exception_ptr& error);
    /// Whether `error` is SQLite's finding that the file is damaged or not a database.
    [[nodiscard]] static bool isDamage(const std::exception_ptr& error);

private:
    /// The log, the view and the file that follows them, shared with the thread that writes the file.
    class Session;

    using Read = std::function<std::any(Database&)>;

    /// Runs the write `run` on the database; for a file, `logged` joins the session's log.
    void access(const std::function<void(Database&)>& run, RecordWrite logged);
    /// Answers `read` run on the database.
    [[nodiscard]] std::any readAny(Read read);
    /// Waits for the open task of a manager made for an opener; throws only when even the fallback failed.
    [[nodiscard]] std::shared_ptr<DatabaseQueue> database() const { return openTask_->value(); }

    RuvoLoggingCore::Logger logger_;
    std::shared_ptr<Session> session_;
    std::optional<Platform::Concurrency::Task<std::shared_ptr<DatabaseQueue>>> openTask_;
};

} // namespace RuvoPersistence
