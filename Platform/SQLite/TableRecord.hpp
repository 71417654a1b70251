#pragma once

#include <Platform/SQLite/Database.hpp>
#include <Platform/SQLite/DatabaseError.hpp>
#include <Platform/SQLite/Statement.hpp>

#include <array>
#include <concepts>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace Platform::SQLite {

/// A record stored as one row of one table: `databaseTableName`, its `databaseColumns` in table order (the first is
/// the primary key), and `databaseValues()` giving the record's values in that order.
template <typename R>
concept TableRecord = requires(const R& record) {
    { R::databaseTableName } -> std::convertible_to<std::string_view>;
    {std::span<const std::string_view>(R::databaseColumns)};
    { record.databaseValues() } -> std::same_as<StatementArguments>;
};

namespace detail {

/// `"name"`, for identifiers that are constants of the code; never for outside text.
[[nodiscard]] std::string quoted(std::string_view identifier);

enum class Conflict { abort, ignore, replace };

[[nodiscard]] std::string insertSQL(std::string_view table, std::span<const std::string_view> columns,
                                    Conflict conflict);
/// Sets every column but the key, or the key alone for a table of one column.
[[nodiscard]] std::string updateSQL(std::string_view table, std::span<const std::string_view> columns);
[[nodiscard]] std::string deleteSQL(std::string_view table, std::string_view key);
[[nodiscard]] std::string existsSQL(std::string_view table, std::string_view key);
[[nodiscard]] std::string describeKey(std::string_view column, const DatabaseValue& value);
/// Whether `failure` of an insert is only that the row of the key of `values` already holds `values`.
[[nodiscard]] bool heldAlready(Database& db, const DatabaseError& failure, std::string_view table,
                               std::span<const std::string_view> columns, const StatementArguments& values);

template <TableRecord R> const std::string& insertStatement(Conflict conflict) {
    static const std::string abort = insertSQL(R::databaseTableName, R::databaseColumns, Conflict::abort);
    static const std::string ignore = insertSQL(R::databaseTableName, R::databaseColumns, Conflict::ignore);
    static const std::string replace = insertSQL(R::databaseTableName, R::databaseColumns, Conflict::replace);
    return conflict == Conflict::abort ? abort : conflict == Conflict::ignore ? ignore : replace;
}

} // namespace detail

/// Inserts the record; a row breaking a key or constraint fails with the table's own conflict handling, but on a
/// connection that runs writes again the record already stored as it is is left as it is.
template <TableRecord R> void insert(Database& db, const R& record) {
    const StatementArguments values = record.databaseValues();
    try {
        db.execute(detail::insertStatement<R>(detail::Conflict::abort), values);
    } catch (const DatabaseError& failure) {
        if (!db.runsWritesAgain() ||
            !detail::heldAlready(db, failure, R::databaseTableName, R::databaseColumns, values)) {
            throw;
        }
    }
}

/// Inserts the record unless that breaks a constraint; true when a row was inserted.
template <TableRecord R> bool insertOrIgnore(Database& db, const R& record) {
    db.execute(detail::insertStatement<R>(detail::Conflict::ignore), record.databaseValues());
    return db.changesCount() > 0;
}

/// Inserts the record, replacing the row that holds any of its keys (`INSERT OR REPLACE`). The form for a table
/// whose primary key has several columns, which `update` and `save` do not know.
template <TableRecord R> void insertOrReplace(Database& db, const R& record) {
    db.execute(detail::insertStatement<R>(detail::Conflict::replace), record.databaseValues());
}

/// Writes every column of the row with the record's key; no such row fails with `RecordNotFoundError`.
template <TableRecord R> void update(Database& db, const R& record) {
    static const std::string sql = detail::updateSQL(R::databaseTableName, R::databaseColumns);
    StatementArguments values = record.databaseValues();
    const DatabaseValue key = values.front();
    if (std::size(R::databaseColumns) > 1) {
        values.erase(values.begin());
    }
    values.push_back(key);
    db.execute(sql, values);
    if (db.changesCount() == 0) {
        throw RecordNotFoundError(std::string(R::databaseTableName), detail::describeKey(R::databaseColumns[0], key));
    }
}

/// Updates the row with the record's key, or inserts the record when there is none.
template <TableRecord R> void save(Database& db, const R& record) {
    try {
        update(db, record);
    } catch (const RecordNotFoundError&) {
        insert(db, record);
    }
}

/// Deletes the row whose key is `key`; true when one went.
template <TableRecord R> bool deleteOne(Database& db, const DatabaseValue& key) {
    static const std::string sql = detail::deleteSQL(R::databaseTableName, R::databaseColumns[0]);
    db.execute(sql, {key});
    return db.changesCount() > 0;
}

template <TableRecord R> [[nodiscard]] bool exists(Database& db, const DatabaseValue& key) {
    static const std::string sql = detail::existsSQL(R::databaseTableName, R::databaseColumns[0]);
    return db.fetchOne(sql, {key}).has_value();
}

} // namespace Platform::SQLite
