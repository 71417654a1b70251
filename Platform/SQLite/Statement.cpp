/*
 * Runs one prepared SQLite statement: arguments go in, rows come out as copied values, and
 * failures leave as DatabaseError. The order of calls is bind, then step until it returns false,
 * with row read only after a step that returned true. execute, fetchAll and fetchOne wrap that
 * cycle. The column names are read once, at construction, and go into every Row.
 */
#include <Platform/SQLite/DatabaseError.hpp>
#include <Platform/SQLite/Statement.hpp>

#include <sqlcipher/sqlite3.h>

#include <fmt/format.h>

namespace Platform::SQLite {

namespace {

// A null statement leaves the error's SQL empty, and a null connection leaves only the plain code
// to report.
[[noreturn]] void throwError(sqlite3* connection, int code, sqlite3_stmt* statement) {
    const char* sql = statement ? sqlite3_sql(statement) : nullptr;
    // The low byte of an extended code is its primary code: with code 19 and extended 2067, 2067 &
    // 0xff is 19, so 2067 is reported. Were the connection's last error of another kind, the plain
    // code would stand.
    const int extended = connection ? sqlite3_extended_errcode(connection) : code;
    // The connection's code is the statement's when the failure was the last call on it.
    const int reported = (extended & 0xff) == (code & 0xff) ? extended : code;
    throw DatabaseError(reported, failureMessage(connection, code), sql ? sql : "");
}

} // namespace

// Takes ownership of the statement, which the destructor finalises; the connection is only
// borrowed and must outlive this object.
Statement::Statement(sqlite3* connection, sqlite3_stmt* statement) : connection_(connection), statement_(statement) {
    auto names = std::make_shared<ColumnNames>();
    const int count = sqlite3_column_count(statement_);
    names->reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // SQLite's pointer does not last, so the name is copied; it is null when memory runs out.
        const char* name = sqlite3_column_name(statement_, i);
        names->emplace_back(name ? name : "");
    }
    names_ = std::move(names);
}

Statement::~Statement() {
    sqlite3_finalize(statement_);
}

std::string Statement::sql() const {
    const char* text = sqlite3_sql(statement_);
    return text ? text : "";
}

std::size_t Statement::columnCount() const noexcept {
    return names_->size();
}

void Statement::bind(const StatementArguments& arguments) {
    // SQLite refuses to bind to a statement that has been stepped and not reset. A reset keeps the
    // old values, hence the separate clearing.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    // This is the highest parameter number, not how many are written: a statement whose only
    // parameter is ?3 expects three arguments.
    const int expected = sqlite3_bind_parameter_count(statement_);
    if (static_cast<std::size_t>(expected) != arguments.size()) {
        throw DatabaseError(
            SQLITE_MISUSE,
            fmt::format("wrong number of statement arguments: {} given, {} expected", arguments.size(), expected),
            sql());
    }
    for (int i = 0; i < expected; ++i) {
        // Arguments count from 0 but SQLite's parameters from 1, hence i + 1 below.
        const DatabaseValue& value = arguments[static_cast<std::size_t>(i)];
        int code = SQLITE_OK;
        switch (value.storageClass()) {
        case DatabaseValue::StorageClass::null:
            code = sqlite3_bind_null(statement_, i + 1);
            break;
        case DatabaseValue::StorageClass::integer:
            code = sqlite3_bind_int64(statement_, i + 1, *value.integer());
            break;
        case DatabaseValue::StorageClass::real:
            code = sqlite3_bind_double(statement_, i + 1, *value.real());
            break;
        case DatabaseValue::StorageClass::text:
            // SQLITE_TRANSIENT has SQLite copy the bytes before returning, so the arguments may go
            // before the first step.
            code = sqlite3_bind_text64(statement_, i + 1, value.text()->data(), value.text()->size(), SQLITE_TRANSIENT,
                                       SQLITE_UTF8);
            break;
        case DatabaseValue::StorageClass::blob:
            code = sqlite3_bind_blob64(statement_, i + 1, value.blob()->bytes.data(), value.blob()->bytes.size(),
                                       SQLITE_TRANSIENT);
            break;
        }
        if (code != SQLITE_OK) {
            throwError(connection_, code, statement_);
        }
    }
}

bool Statement::step() {
    beginSystemCalls();
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) {
        return true;
    }
    if (code == SQLITE_DONE) {
        return false;
    }
    // Resetting now frees the statement's locks; the error is read before, as the reset would report it again.
    const int extended = sqlite3_extended_errcode(connection_);
    std::string message = failureMessage(connection_, code);
    sqlite3_reset(statement_);
    throw DatabaseError(extended, std::move(message), sql());
}

Row Statement::row() const {
    const std::size_t count = names_->size();
    std::vector<DatabaseValue> values;
    values.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const int column = static_cast<int>(i);
        switch (sqlite3_column_type(statement_, column)) {
        case SQLITE_INTEGER:
            values.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(statement_, column)));
            break;
        case SQLITE_FLOAT:
            values.emplace_back(sqlite3_column_double(statement_, column));
            break;
        case SQLITE_TEXT: {
            // The text is fetched before its size, since fetching may convert it to UTF-8 and so
            // change the byte count.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
            const int size = sqlite3_column_bytes(statement_, column);
            values.emplace_back(std::string(text ? text : "", static_cast<std::size_t>(size)));
            break;
        }
        case SQLITE_BLOB: {
            // A blob of no bytes comes back as a null pointer, which std::string must not be
            // given.
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
            const int size = sqlite3_column_bytes(statement_, column);
            values.emplace_back(Blob{std::string(bytes ? bytes : "", static_cast<std::size_t>(size))});
            break;
        }
        // SQLITE_NULL lands here.
        default:
            values.emplace_back();
            break;
        }
    }
    return Row(names_, std::move(values));
}

void Statement::execute(const StatementArguments& arguments) {
    bind(arguments);
    while (step()) {
    }
    // Not reached when step throws, but step has reset the statement by then.
    finish();
}

std::vector<Row> Statement::fetchAll(const StatementArguments& arguments) {
    bind(arguments);
    std::vector<Row> rows;
    while (step()) {
        rows.push_back(row());
    }
    return rows;
}

// Steps once at most, so further rows are neither read nor counted.
std::optional<Row> Statement::fetchOne(const StatementArguments& arguments) {
    bind(arguments);
    std::optional<Row> result;
    if (step()) {
        result.emplace(row());
    }
    // After one row the statement is still mid-run and would keep its read lock without this.
    finish();
    return result;
}

void Statement::finish() noexcept {
    // The result is dropped because it only repeats an error that step has already thrown. Bound
    // values stay until the next bind.
    sqlite3_reset(statement_);
}

} // namespace Platform::SQLite
