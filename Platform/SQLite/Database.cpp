#include <Platform/SQLite/Database.hpp>
#include <Platform/SQLite/DatabaseError.hpp>

#include <sqlcipher/sqlite3.h>

#include <utility>

// The one SQLite of the process is SQLCipher's (see ARCHITECTURE.md, Storage); SQL here keeps to what it embeds.
static_assert(SQLITE_VERSION_NUMBER >= 3015000, "the SQL of this layer needs SQLite 3.15 or later");

namespace Platform::SQLite {

namespace {

[[noreturn]] void throwConnectionError(sqlite3* connection, int code, std::string_view sql = {}) {
    const int extended = connection ? sqlite3_extended_errcode(connection) : code;
    throw DatabaseError(extended, connection ? sqlite3_errmsg(connection) : sqlite3_errstr(code), std::string(sql));
}

} // namespace

std::unique_ptr<Database> Database::open(const std::filesystem::path& path) {
    return open(path.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

std::unique_ptr<Database> Database::openInMemory() {
    return open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY);
}

std::unique_ptr<Database> Database::openUnconfigured(const std::filesystem::path& path, OpenMode mode) {
    const int flags = mode == OpenMode::readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    sqlite3* connection = nullptr;
    const int code = sqlite3_open_v2(path.c_str(), &connection, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        const int extended = connection ? sqlite3_extended_errcode(connection) : code;
        std::string message = connection ? sqlite3_errmsg(connection) : sqlite3_errstr(code);
        sqlite3_close(connection);
        throw DatabaseError(extended, std::move(message));
    }
    sqlite3_extended_result_codes(connection, 1);
    return std::unique_ptr<Database>(new Database(connection));
}

std::unique_ptr<Database> Database::open(const std::string& name, int flags) {
    sqlite3* connection = nullptr;
    // Each connection is used by one thread at a time, so SQLite's own connection mutex is not needed.
    const int code = sqlite3_open_v2(name.c_str(), &connection, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        const int extended = connection ? sqlite3_extended_errcode(connection) : code;
        std::string message = connection ? sqlite3_errmsg(connection) : sqlite3_errstr(code);
        sqlite3_close(connection);
        throw DatabaseError(extended, std::move(message));
    }
    sqlite3_extended_result_codes(connection, 1);
    std::unique_ptr<Database> database(new Database(connection));
    sqlite3_busy_timeout(connection, busyTimeoutMilliseconds);
    database->execute("PRAGMA foreign_keys = ON");
    return database;
}

Database::Database(sqlite3* connection) : connection_(connection) {}

Database::~Database() {
    // Statements go first: a connection with live statements does not close.
    statements_.clear();
    slots_.clear();
    sqlite3_close(connection_);
}

void Database::execute(std::string_view sql) {
    const char* cursor = sql.data();
    const char* end = sql.data() + sql.size();
    while (cursor < end) {
        sqlite3_stmt* raw = nullptr;
        const char* tail = nullptr;
        const int code = sqlite3_prepare_v2(connection_, cursor, static_cast<int>(end - cursor), &raw, &tail);
        if (code != SQLITE_OK) {
            throwConnectionError(connection_, code, std::string_view(cursor, static_cast<std::size_t>(end - cursor)));
        }
        cursor = tail;
        if (!raw) {
            continue; // white space or a comment
        }
        Statement statement(connection_, raw);
        statement.execute();
    }
}

void Database::execute(std::string_view sql, const StatementArguments& arguments) {
    cachedStatement(sql).execute(arguments);
}

std::vector<Row> Database::fetchAll(std::string_view sql, const StatementArguments& arguments) {
    return cachedStatement(sql).fetchAll(arguments);
}

std::optional<Row> Database::fetchOne(std::string_view sql, const StatementArguments& arguments) {
    return cachedStatement(sql).fetchOne(arguments);
}

std::unique_ptr<Statement> Database::makeStatement(std::string_view sql) {
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    const int code = sqlite3_prepare_v2(connection_, sql.data(), static_cast<int>(sql.size()), &raw, &tail);
    if (code != SQLITE_OK) {
        throwConnectionError(connection_, code, sql);
    }
    if (!raw) {
        throw DatabaseError(SQLITE_MISUSE, "no statement in the text", std::string(sql));
    }
    auto statement = std::make_unique<Statement>(connection_, raw);
    const std::string_view rest(tail, static_cast<std::size_t>(sql.data() + sql.size() - tail));
    if (rest.find_first_not_of(" \t\r\n;") != std::string_view::npos) {
        throw DatabaseError(SQLITE_MISUSE, "more than one statement in the text", std::string(sql));
    }
    return statement;
}

Statement& Database::slotStatement(std::string_view slot, std::string_view sql) {
    auto found = slots_.find(slot);
    if (found == slots_.end()) {
        found = slots_.emplace(std::string(slot), makeStatement(sql)).first;
    } else if (found->second->sql() != sql) {
        found->second = makeStatement(sql);
    }
    return *found->second;
}

void Database::forgetSlotStatement(std::string_view slot) noexcept {
    if (const auto found = slots_.find(slot); found != slots_.end()) {
        slots_.erase(found);
    }
}

Statement& Database::cachedStatement(std::string_view sql) {
    auto found = statements_.find(sql);
    if (found == statements_.end()) {
        found = statements_.emplace(std::string(sql), makeStatement(sql)).first;
    }
    return *found->second;
}

void Database::key(const std::vector<std::uint8_t>& key) {
    const int code = sqlite3_key(connection_, key.data(), static_cast<int>(key.size()));
    if (code != SQLITE_OK) {
        throwConnectionError(connection_, code);
    }
}

int Database::lastErrorCode() const noexcept {
    return sqlite3_errcode(connection_) & 0xff;
}

std::string Database::lastErrorMessage() const {
    return sqlite3_errmsg(connection_);
}

bool Database::tableExists(std::string_view table) {
    return fetchOne("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", arguments(table)).has_value();
}

bool Database::columnExists(std::string_view table, std::string_view column) {
    // PRAGMA takes no bound table name (and the table-valued pragma_table_info needs SQLite 3.16), so the name goes
    // in as a quoted identifier; PRAGMA table_info gives no rows for a table that does not exist.
    std::string quoted = "\"";
    for (const char c : table) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    quoted += '"';
    auto statement = makeStatement("PRAGMA table_info(" + quoted + ")");
    statement->bind({});
    while (statement->step()) {
        const Row row = statement->row();
        const DatabaseValue* name = row.find("name");
        if (name && name->text() && *name->text() == column) {
            return true;
        }
    }
    return false;
}

std::int64_t Database::changesCount() const noexcept {
    return sqlite3_changes(connection_);
}

std::int64_t Database::lastInsertedRowID() const noexcept {
    return sqlite3_last_insert_rowid(connection_);
}

bool Database::isInsideTransaction() const noexcept {
    return sqlite3_get_autocommit(connection_) == 0;
}

void Database::rollbackQuietly() noexcept {
    if (isInsideTransaction()) {
        executeQuietly("ROLLBACK TRANSACTION");
    }
}

void Database::executeQuietly(std::string_view sql) noexcept {
    try {
        execute(sql);
    } catch (...) {
    }
}

} // namespace Platform::SQLite
