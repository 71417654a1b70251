#pragma once

#include <Platform/SQLite/Row.hpp>
#include <Platform/SQLite/Statement.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

struct sqlite3;

namespace Platform::SQLite {

/// One SQLite connection, closed when it goes. Opened read-write with foreign keys enforced and a busy timeout of
/// five seconds, so that a second connection on the same file waits for a writer instead of failing at once; the
/// journal mode is left as SQLite chooses. Used by one thread at a time (a `DatabaseQueue` sees to it).
class Database {
public:
    /// How long a statement waits for another connection's lock before it fails with SQLITE_BUSY.
    static constexpr int busyTimeoutMilliseconds = 5000;

    /// Opens the file at `path`, creating it when missing. Fails with `DatabaseError`.
    [[nodiscard]] static std::unique_ptr<Database> open(const std::filesystem::path& path);
    /// A new, private, empty database in memory.
    [[nodiscard]] static std::unique_ptr<Database> openInMemory();
    /// The in-memory database named `identifier`, shared by every connection of the process that opens the same
    /// name while one of them is open (`file:<identifier>?mode=memory&cache=shared`; the name is percent-encoded).
    [[nodiscard]] static std::unique_ptr<Database> openSharedInMemory(std::string_view identifier);

    enum class OpenMode { readWriteCreate, readOnly };
    /// Opens the file at `path` as `mode` says, setting no pragma and no busy timeout: for a caller that keys the
    /// connection first (an encrypted file reads nothing before it is keyed) and then configures it itself.
    [[nodiscard]] static std::unique_ptr<Database> openUnconfigured(const std::filesystem::path& path, OpenMode mode);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// Sees every statement run with bound arguments (`execute`, `fetchAll` and `fetchOne` with arguments) before
    /// it runs, with its text and its arguments; what it throws fails the statement. Fixed SQL run by
    /// `execute(sql)` is not shown. Meant for tests; arguments may hold private values, so nothing logs them.
    using StatementObserver = std::function<void(std::string_view sql, const StatementArguments& arguments)>;
    void setStatementObserver(std::shared_ptr<const StatementObserver> observer) { observer_ = std::move(observer); }

    /// Runs fixed SQL of one or more statements, without arguments.
    void execute(std::string_view sql);
    /// Runs one statement with `arguments` bound, through the statement cache.
    void execute(std::string_view sql, const StatementArguments& arguments);

    [[nodiscard]] std::vector<Row> fetchAll(std::string_view sql, const StatementArguments& arguments = {});
    [[nodiscard]] std::optional<Row> fetchOne(std::string_view sql, const StatementArguments& arguments = {});
    template <typename T>
    [[nodiscard]] std::vector<T> fetchAll(std::string_view sql, const StatementArguments& arguments = {}) {
        observe(sql, arguments);
        return cachedStatement(sql).fetchAll<T>(arguments);
    }
    template <typename T>
    [[nodiscard]] std::optional<T> fetchOne(std::string_view sql, const StatementArguments& arguments = {}) {
        observe(sql, arguments);
        return cachedStatement(sql).fetchOne<T>(arguments);
    }

    /// Runs `block(*this)` in a write transaction (BEGIN IMMEDIATE, so a busy file is waited for at the start),
    /// committed when the block returns and rolled back when it throws.
    template <typename Block> auto inWriteTransaction(Block&& block) -> std::invoke_result_t<Block&, Database&> {
        using R = std::invoke_result_t<Block&, Database&>;
        execute("BEGIN IMMEDIATE TRANSACTION", {});
        try {
            if constexpr (std::is_void_v<R>) {
                std::invoke(block, *this);
                execute("COMMIT TRANSACTION", {});
            } else {
                R value = std::invoke(block, *this);
                execute("COMMIT TRANSACTION", {});
                return value;
            }
        } catch (...) {
            rollbackQuietly();
            throw;
        }
    }

    /// Runs `block(*this)` in a transaction that cannot write: the connection is query-only for the block's length,
    /// so a write inside fails. The block sees one snapshot of the database.
    template <typename Block> auto inReadTransaction(Block&& block) -> std::invoke_result_t<Block&, Database&> {
        using R = std::invoke_result_t<Block&, Database&>;
        beginRead();
        try {
            if constexpr (std::is_void_v<R>) {
                std::invoke(block, *this);
                endRead();
            } else {
                R value = std::invoke(block, *this);
                endRead();
                return value;
            }
        } catch (...) {
            abortRead();
            throw;
        }
    }

    /// A new statement of its own.
    [[nodiscard]] std::unique_ptr<Statement> makeStatement(std::string_view sql);
    /// The connection's statement for `sql`, prepared on first use and kept for the connection's life.
    [[nodiscard]] Statement& cachedStatement(std::string_view sql);

    /// The statement kept under `slot`, prepared again only when `sql` differs from the text it holds. For a
    /// statement whose text changes now and then (it carries a time): runs of one text share one preparation, and
    /// the connection keeps one statement per slot, never one per text.
    [[nodiscard]] Statement& slotStatement(std::string_view slot, std::string_view sql);
    /// Finalises the statement kept under `slot`, if any (after a run left part way, so that it holds no lock).
    void forgetSlotStatement(std::string_view slot) noexcept;

    /// Keys an encrypted connection with `key` (SQLCipher's raw-bytes keying call). Fails with `DatabaseError`.
    /// An existing file is keyed with the stretched form of `key` remembered from an earlier keying in this process
    /// (see `remembersStretchedKeys`), which spares the stretching; the file reads and writes the same either way.
    void key(const std::vector<std::uint8_t>& key);
    /// Whether keying an existing file reuses a stretched key: false when the linked SQLCipher's key stretching is
    /// not one this layer knows, and every keying stretches again.
    [[nodiscard]] static bool remembersStretchedKeys() noexcept;

    /// The primary result code and the message of the connection's last failure.
    [[nodiscard]] int lastErrorCode() const noexcept;
    [[nodiscard]] std::string lastErrorMessage() const;

    /// Whether a table named `table` exists.
    [[nodiscard]] bool tableExists(std::string_view table);
    /// Whether `table` has a column named `column` (false when the table does not exist).
    [[nodiscard]] bool columnExists(std::string_view table, std::string_view column);

    /// Rows changed by the last INSERT, UPDATE or DELETE.
    [[nodiscard]] std::int64_t changesCount() const noexcept;
    [[nodiscard]] std::int64_t lastInsertedRowID() const noexcept;
    [[nodiscard]] bool isInsideTransaction() const noexcept;
    /// Whether SQLite opened the file read-only (it does so without failing when the file cannot be opened for
    /// writing), so that every write fails.
    [[nodiscard]] bool isReadOnly() const noexcept;

    /// While set, inserting a record the table already holds as it is leaves it as it is: the connection runs
    /// writes again that may have been written before (a COMMIT that failed after writing).
    void setRunsWritesAgain(bool again) noexcept { runsWritesAgain_ = again; }
    [[nodiscard]] bool runsWritesAgain() const noexcept { return runsWritesAgain_; }
    /// Copies this whole database into `destination`, replacing what it held (SQLite's online backup). The
    /// destination takes this database's page size first, which an empty database in memory needs. Fails with
    /// `DatabaseError`.
    void backup(Database& destination);
    /// Rolls back the open transaction, if any, for clean-up after an error: a failure here is dropped so that the
    /// first error is the one reported.
    void rollbackQuietly() noexcept;
    /// Runs fixed SQL, dropping any failure; for clean-up after an error.
    void executeQuietly(std::string_view sql) noexcept;

private:
    explicit Database(sqlite3* connection);
    void observe(std::string_view sql, const StatementArguments& arguments) const {
        if (observer_) {
            (*observer_)(sql, arguments);
        }
    }
    void beginRead();
    void endRead();
    void abortRead() noexcept;

    [[nodiscard]] static std::unique_ptr<Database> open(const std::string& name, int flags);

    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
    };

    sqlite3* connection_;
    std::unordered_map<std::string, std::unique_ptr<Statement>, TextHash, std::equal_to<>> statements_;
    std::unordered_map<std::string, std::unique_ptr<Statement>, TextHash, std::equal_to<>> slots_;
    std::shared_ptr<const StatementObserver> observer_;
    bool runsWritesAgain_ = false;
};

} // namespace Platform::SQLite
