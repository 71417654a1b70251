/*
 * Builds the SQL text for writing and finding rows by key, and judges whether a failed insert had
 * already taken effect. Table and column names are spliced in through `quoted`, while values are
 * left as `?` marks that the caller binds. The order of the marks is therefore a contract with the
 * templates that fill them: table order for an insert, key last for an update.
 */
#include <Platform/SQLite/TableRecord.hpp>

#include <fmt/format.h>

#include <sqlite3.h>

namespace Platform::SQLite::detail {

// Doubles a quote inside the name, as SQL asks: `odd"name` becomes `"odd""name"`, so the name
// cannot end early.
std::string quoted(std::string_view identifier) {
    std::string text = "\"";
    for (const char c : identifier) {
        if (c == '"') {
            text += '"';
        }
        text += c;
    }
    text += '"';
    return text;
}

std::string insertSQL(std::string_view table, std::span<const std::string_view> columns, Conflict conflict) {
    std::string names;
    std::string marks;
    for (const auto& column : columns) {
        if (!names.empty()) {
            names += ", ";
            marks += ", ";
        }
        names += quoted(column);
        marks += '?';
    }
    const std::string_view resolution = conflict == Conflict::ignore    ? "OR IGNORE "
                                        : conflict == Conflict::replace ? "OR REPLACE "
                                                                        : "";
    return fmt::format("INSERT {}INTO {} ({}) VALUES ({})", resolution, quoted(table), names, marks);
}

std::string updateSQL(std::string_view table, std::span<const std::string_view> columns) {
    std::string assignments;
    // The key is left out of SET and matched in WHERE, so its value is bound last: columns id,
    // text, stars give `SET "text" = ?, "stars" = ? WHERE "id" = ?`. `columns` must not be empty,
    // since `front()` is read below.
    const auto set = columns.size() > 1 ? columns.subspan(1) : columns;
    for (const auto& column : set) {
        if (!assignments.empty()) {
            assignments += ", ";
        }
        assignments += quoted(column) + " = ?";
    }
    return fmt::format("UPDATE {} SET {} WHERE {} = ?", quoted(table), assignments, quoted(columns.front()));
}

std::string deleteSQL(std::string_view table, std::string_view key) {
    return fmt::format("DELETE FROM {} WHERE {} = ?", quoted(table), quoted(key));
}

std::string existsSQL(std::string_view table, std::string_view key) {
    return fmt::format("SELECT 1 FROM {} WHERE {} = ?", quoted(table), quoted(key));
}

std::string describeKey(std::string_view column, const DatabaseValue& value) {
    if (const auto* text = value.text()) {
        return fmt::format("{}:\"{}\"", column, *text);
    }
    return fmt::format("{}:{}", column, describe(value));
}

bool heldAlready(Database& db, const DatabaseError& failure, std::string_view table,
                 std::span<const std::string_view> columns, const StatementArguments& values) {
    if (failure.resultCode() != SQLITE_CONSTRAINT || values.empty()) {
        return false;
    }
    std::string names;
    for (const auto& column : columns) {
        names += (names.empty() ? "" : ", ") + quoted(column);
    }
    const auto row = db.fetchOne(
        fmt::format("SELECT {} FROM {} WHERE {} = ?", names, quoted(table), quoted(columns.front())), {values.front()});
    // No row under the key means that another constraint failed, so the insert did not happen.
    if (!row || row->count() != values.size()) {
        return false;
    }
    for (std::size_t n = 0; n < values.size(); ++n) {
        if ((*row)[n] != values[n]) {
            return false;
        }
    }
    return true;
}

} // namespace Platform::SQLite::detail
