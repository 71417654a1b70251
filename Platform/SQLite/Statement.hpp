#pragma once

#include <Platform/SQLite/DatabaseValue.hpp>
#include <Platform/SQLite/DatabaseValueConvertible.hpp>
#include <Platform/SQLite/Row.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Platform::SQLite {

/// The values bound to a statement's parameters, in order.
using StatementArguments = std::vector<DatabaseValue>;

/// Arguments from values of any convertible types: `arguments(chatID, date, "text")`.
template <typename... T> [[nodiscard]] StatementArguments arguments(const T&... values) {
    StatementArguments list;
    list.reserve(sizeof...(T));
    (list.push_back(databaseValue(values)), ...);
    return list;
}

/// A prepared statement, finalised when it goes. Every run binds its arguments afresh, so values never become part
/// of the statement's text. Used on its connection's thread only.
class Statement {
public:
    Statement(sqlite3* connection, sqlite3_stmt* statement);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    [[nodiscard]] std::string sql() const;
    [[nodiscard]] std::size_t columnCount() const noexcept;
    [[nodiscard]] const std::shared_ptr<const ColumnNames>& columnNames() const noexcept { return names_; }

    /// Resets the statement and binds `arguments` (as many as it has parameters, or it throws).
    void bind(const StatementArguments& arguments);
    /// Advances to the next row; false once the statement is done. Throws the step's error.
    [[nodiscard]] bool step();
    /// The current row, copied.
    [[nodiscard]] Row row() const;

    /// Runs the statement to its end.
    void execute(const StatementArguments& arguments = {});
    [[nodiscard]] std::vector<Row> fetchAll(const StatementArguments& arguments = {});
    [[nodiscard]] std::optional<Row> fetchOne(const StatementArguments& arguments = {});

    /// Records made by `T::decode(const Row&)`.
    template <typename T> [[nodiscard]] std::vector<T> fetchAll(const StatementArguments& arguments = {}) {
        bind(arguments);
        std::vector<T> records;
        while (step()) {
            records.push_back(T::decode(row()));
        }
        return records;
    }
    template <typename T> [[nodiscard]] std::optional<T> fetchOne(const StatementArguments& arguments = {}) {
        bind(arguments);
        std::optional<T> record;
        if (step()) {
            record.emplace(T::decode(row()));
        }
        finish();
        return record;
    }

private:
    /// Resets after a run, so the statement holds no lock on the database while it waits in a cache.
    void finish() noexcept;

    sqlite3* connection_;
    sqlite3_stmt* statement_;
    std::shared_ptr<const ColumnNames> names_;
};

} // namespace Platform::SQLite
