#pragma once

#include <Platform/Concurrency/Clock.hpp>
#include <Platform/Foundation/URL.hpp>
#include <Platform/SQLite/DatabaseQueue.hpp>

#include <any>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace RuvoPersistence {

namespace Store {
struct Change;
/// One write: its changes, run in one transaction, all or none (see `Store/Write.hpp`).
using Write = std::vector<Change>;
} // namespace Store

/// The chat database of one storage.
///
/// Made for memory, it is a private database of its own, read and written one call at a time.
///
/// Made for a file, it follows three rules, each in one place:
/// - The session's writes are its own ordered log, of data. A write is done once it ran on the session's view (the
///   file as first read, with every write of the session since) and joined the log; it never waits for the file.
///   A read answers from the view once a try begun after it, or the one under way, has looked at the file and the view
///   follows it, for as long as the file answers calls, however slowly; nothing is answered from a history not yet
///   read. What a write throws on the view (a constraint) is the record's own and reaches the caller.
/// - The file follows the log, in order, on a thread of its own: what it does not take stays in the log, which
///   memory alone bounds. Records already in the file (a COMMIT that failed after writing) are taken as written.
/// - What stands at the path decides what the file takes: the same file the log; a missing, new or other chat
///   database the session's view, then the log; a damaged one (SQLite's finding, or a record the view cannot read,
///   confirmed) is set aside and the fresh file takes the records it still yields, then the view, then the log.
/// The close waits at most `closeWait` for the file; the log's writes it could not take are kept, with the database
/// they belong to named inside, in a folder of the user's alone (see `Store::KeptWrites`), and named in one line
/// with their count. The next start replays them before its own writes; then removes them.
class DatabaseManager {
public:
    using Database = Platform::SQLite::Database;
    /// Runs on each connection to a file as soon as it is open, before the schema steps; may throw.
    using Preparation = std::function<void(Database&)>;
    /// Makes the write to run; what it throws fails the write.
    using WriteMaker = std::function<Store::Write()>;
    /// The time that paces the tries of the file and tells a file that stopped answering.
    using Clock = std::shared_ptr<const Platform::Concurrency::Clock>;

    /// How often the file is tried again while the log holds writes it did not take, beside the try at each write.
    static constexpr Platform::Concurrency::Duration retryInterval =
        Platform::Concurrency::Duration::seconds(std::int64_t{5});
    /// How long a read waits for a file that answers no call before it answers from the view.
    static constexpr Platform::Concurrency::Duration answerWait =
        Platform::Concurrency::Duration::milliseconds(std::int64_t{500});
    /// How long the close waits for the file to take the log, whatever the file's mount does.
    static constexpr std::chrono::milliseconds closeWait{3000};
    /// Every so many writes waiting in the log, a line says so.
    static constexpr std::size_t waitingLogStep = 10000;

    /// The file at `location`, its folder made (mode 0700) and held by this process's `DataFolderLock` while it is
    /// written there, `prepare` run on each connection to it. `clock` (the continuous clock when empty) paces the
    /// tries.
    explicit DatabaseManager(const Platform::Foundation::URL& location, Preparation prepare = {}, Clock clock = {});
    /// A new, private database in memory; throws what kept it from opening.
    DatabaseManager();
    /// For a file: waits at most `closeWait` for the file to take the log; what it could not take is kept for the
    /// next start, or, with nowhere to keep it, logged as lost.
    ~DatabaseManager();
    DatabaseManager(const DatabaseManager&) = delete;
    DatabaseManager& operator=(const DatabaseManager&) = delete;

    /// Runs `block(Database&)` in a transaction that cannot write and answers its value.
    template <typename Block> auto performRead(Block&& block) -> std::invoke_result_t<Block&, Database&> {
        using R = std::invoke_result_t<Block&, Database&>;
        Read read = [&block](Database& db) -> std::any {
            if constexpr (std::is_void_v<R>) {
                db.inReadTransaction(block);
                return {};
            } else {
                return db.inReadTransaction(block);
            }
        };
        if constexpr (std::is_void_v<R>) {
            (void)readAny(read);
        } else {
            return std::any_cast<R>(readAny(read));
        }
    }

    /// Runs the write `make` makes in one transaction, committed when it returns, rolled back when it throws;
    /// answers how many rows it changed. For a file, the write joins the log.
    std::int64_t performWrite(const WriteMaker& make);

    /// For a read that met records it cannot read: answers whether the file was found damaged, and set aside with
    /// what it still yields, so that the read may be made again. Otherwise (and in memory) the records are as stored.
    [[nodiscard]] bool foundDamaged();
    /// Waits until a try of the file begun now has ended, for as long as the file answers: answers whether it did.
    /// The file then holds the log as far as it could take it. In memory, at once.
    bool settled();
    /// Runs `then` once the file has been read (at once when it has, and in memory), on whatever thread reads it.
    void whenRead(std::function<void()> then);
    /// What names the database in the store's lines: "the database file <path>", or "the database".
    [[nodiscard]] std::string name() const;

    /// Whether `error` is a failure of the storage (SQLite's busy, locked, full, read-only, cannot open, I/O,
    /// damage and the like, the file system's, or a folder the lock refuses) rather than of what was written.
    [[nodiscard]] static bool isStorageFault(const std::exception_ptr& error);
    /// Whether `error` is SQLite's finding that the file is damaged or not a database.
    [[nodiscard]] static bool isDamage(const std::exception_ptr& error);

private:
    /// The log, the view and the file that follows them, shared with the thread that writes the file.
    class Session;

    using Read = std::function<std::any(Database&)>;

    [[nodiscard]] std::any readAny(const Read& read);

    std::shared_ptr<Session> session_;                        // for a file
    std::shared_ptr<Platform::SQLite::DatabaseQueue> memory_; // for memory
};

} // namespace RuvoPersistence
