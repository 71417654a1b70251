#include <PowerUseService/Database/ReadOnlyDatabase.hpp>

#include <Platform/FileKeeper/FileKeeperServiceType.hpp>

#include <sqlcipher/sqlite3.h>

#include <atomic>
#include <cerrno>
#include <climits>

// The one SQLite of the process is SQLCipher's; the SQL here keeps to what it embeds (table_info as a pragma
// statement, not as the table-valued function of 3.16).
static_assert(SQLITE_VERSION_NUMBER >= 3015000, "the power-log statements need SQLite 3.15 or later");

namespace PowerUseService {

using Platform::Foundation::Date;

namespace detail {

struct DeadlineBox {
    Date deadline;
};

} // namespace detail

namespace {

std::atomic<std::uint64_t> openCount{0};

constexpr int busyTimeoutMilliseconds = 250;
constexpr int progressPeriod = 1000;

int interruptAfterDeadline(void* context) {
    if (context == nullptr) {
        return 0;
    }
    const auto* box = static_cast<const detail::DeadlineBox*>(context);
    return Date::now() >= box->deadline ? 1 : 0;
}

ReadOnlyDatabase::Value columnValue(sqlite3_stmt* statement, int column) {
    using Value = ReadOnlyDatabase::Value;
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return Value::integer(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
        return Value::real(sqlite3_column_double(statement, column));
    case SQLITE_TEXT: {
        const unsigned char* text = sqlite3_column_text(statement, column);
        if (text == nullptr) {
            return Value::null();
        }
        const int length = sqlite3_column_bytes(statement, column);
        return Value::text(std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length)));
    }
    default:
        return Value::null();
    }
}

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }
};
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// table_info as a fixed statement per table: the table-valued form that would take the name as a parameter needs
// SQLite 3.16.
std::string_view tableInfoStatement(PowerLogTable table) {
    switch (table) {
    case PowerLogTable::coalitionInterval:
        return R"(PRAGMA table_info("PLCoalitionAgent_EventInterval_CoalitionInterval"))";
    case PowerLogTable::timeOffset:
        return R"(PRAGMA table_info("PLStorageOperator_EventForward_TimeOffset"))";
    case PowerLogTable::frontmostApp:
        return R"(PRAGMA table_info("PLApplicationAgent_EventForward_FrontmostApp"))";
    case PowerLogTable::battery:
        return R"(PRAGMA table_info("PLBatteryAgent_EventBackward_Battery"))";
    }
    return {};
}

/// The file as an SQLite URI that leaves its folder as it is. A WAL-mode database opened plainly makes its "-wal"
/// and "-shm" files beside it whenever the folder is writable, and a read-only connection never removes them. With
/// no such files the whole database is in the file itself, so it is opened as immutable, which makes none; when a
/// writer has them open, the reader takes part in its log to see what it committed, and still makes nothing new.
std::string readerURI(const std::string& path, const Platform::FileKeeper::FileKeeperServiceType& fileManager) {
    std::string uri = "file:";
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char digits[] = "0123456789ABCDEF";
            uri += '%';
            uri += digits[(static_cast<unsigned char>(c) >> 4) & 0xF];
            uri += digits[static_cast<unsigned char>(c) & 0xF];
        } else {
            uri += c;
        }
    }
    const bool writerIsLogging =
        fileManager.fileExistsAtPath(path + "-wal") && fileManager.fileExistsAtPath(path + "-shm");
    return writerIsLogging ? uri + "?mode=ro" : uri + "?immutable=1";
}

} // namespace

std::string ReadOnlyDatabase::QueryError::description() const {
    return case_ == Case::timedOut ? "the statement ran out of time" : "the statement failed";
}

std::string ReadOnlyDatabase::OpenError::description() const {
    switch (case_) {
    case Case::fileMissing:
        return "no file at the database path";
    case Case::accessDenied:
        return "opening the database was refused";
    case Case::unreadable:
        return "the database could not be opened";
    }
    return "the database could not be opened";
}

ReadOnlyDatabase::ReadOnlyDatabase(const std::string& path, Date deadline,
                                   const Platform::FileKeeper::FileKeeperServiceType& fileManager) {
    if (!fileManager.fileExistsAtPath(path)) {
        throw OpenError::fileMissing();
    }
    openCount.fetch_add(1, std::memory_order_relaxed);
    sqlite3* handle = nullptr;
    const int code =
        sqlite3_open_v2(readerURI(path, fileManager).c_str(), &handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (code != SQLITE_OK) {
        const int systemError = handle != nullptr ? sqlite3_system_errno(handle) : 0;
        sqlite3_close(handle);
        const bool denied = code == SQLITE_AUTH || code == SQLITE_PERM || systemError == EPERM || systemError == EACCES;
        throw denied ? OpenError::accessDenied() : OpenError::unreadable();
    }
    if (handle == nullptr) {
        sqlite3_close(nullptr);
        throw OpenError::unreadable();
    }
    handle_ = handle;
    deadline_ = std::make_unique<detail::DeadlineBox>(detail::DeadlineBox{deadline});
    sqlite3_busy_timeout(handle_, busyTimeoutMilliseconds);
    sqlite3_progress_handler(handle_, progressPeriod, &interruptAfterDeadline, deadline_.get());
}

ReadOnlyDatabase::~ReadOnlyDatabase() {
    sqlite3_progress_handler(handle_, 0, nullptr, nullptr);
    sqlite3_close(handle_);
}

ReadOnlyDatabase::QueryError ReadOnlyDatabase::classifiedFailure() const {
    if (sqlite3_errcode(handle_) == SQLITE_INTERRUPT || Date::now() >= deadline_->deadline) {
        return QueryError::timedOut();
    }
    return QueryError::failed();
}

std::vector<ReadOnlyDatabase::Row> ReadOnlyDatabase::rows(std::string_view sql,
                                                          const std::vector<Parameter>& parameters) {
    sqlite3_stmt* prepared = nullptr;
    const int length = sql.size() > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(sql.size());
    const int prepareCode = sqlite3_prepare_v2(handle_, sql.data(), length, &prepared, nullptr);
    StatementHandle statement(prepared);
    if (prepareCode != SQLITE_OK || !statement) {
        statement.reset();
        throw classifiedFailure();
    }
    int position = 1;
    for (const Parameter& parameter : parameters) {
        const int bindCode =
            parameter.realValue() != nullptr
                ? sqlite3_bind_double(statement.get(), position, *parameter.realValue())
                : sqlite3_bind_text(statement.get(), position, parameter.textValue()->c_str(), -1, SQLITE_TRANSIENT);
        if (bindCode != SQLITE_OK) {
            throw QueryError::failed();
        }
        ++position;
    }
    std::vector<Row> result;
    int stepCode = sqlite3_step(statement.get());
    for (; stepCode == SQLITE_ROW; stepCode = sqlite3_step(statement.get())) {
        const int columns = sqlite3_column_count(statement.get());
        Row row;
        row.reserve(static_cast<std::size_t>(columns));
        for (int column = 0; column < columns; ++column) {
            row.push_back(columnValue(statement.get(), column));
        }
        result.push_back(std::move(row));
    }
    if (stepCode != SQLITE_DONE) {
        // Classified before finalizing, which reports the failure on the connection once more.
        QueryError failure = classifiedFailure();
        statement.reset();
        throw failure;
    }
    return result;
}

std::set<std::string> ReadOnlyDatabase::columnNames(PowerLogTable table) {
    std::set<std::string> names;
    for (const Row& row : rows(tableInfoStatement(table))) {
        // table_info's rows: cid, name, type, notnull, dflt_value, pk.
        if (row.size() >= 2 && row[1].textValue() != nullptr) {
            names.insert(*row[1].textValue());
        }
    }
    return names;
}

std::uint64_t ReadOnlyDatabase::openCountForTesting() {
    return openCount.load(std::memory_order_relaxed);
}

} // namespace PowerUseService
