#pragma once

#include <Platform/Core/Error.hpp>

#include <string>

struct sqlite3;

namespace Platform::SQLite {

/// A failure reported by SQLite, with its extended result code and, when a statement failed, the statement's text.
/// Statement texts hold no values (every value is a bound argument), so the description is safe to log.
class DatabaseError : public Core::Error {
public:
    DatabaseError(int extendedResultCode, std::string message, std::string sql = {});

    /// SQLite's extended result code, for example 787 (SQLITE_CONSTRAINT_FOREIGNKEY).
    [[nodiscard]] int extendedResultCode() const noexcept { return extendedResultCode_; }
    /// The primary result code, for example 19 (SQLITE_CONSTRAINT).
    [[nodiscard]] int resultCode() const noexcept { return extendedResultCode_ & 0xff; }
    [[nodiscard]] const std::string& message() const noexcept { return message_; }
    [[nodiscard]] const std::string& sql() const noexcept { return sql_; }

    /// "SQLite error 19: FOREIGN KEY constraint failed - while executing `INSERT ...`".
    [[nodiscard]] std::string description() const override;

private:
    int extendedResultCode_;
    std::string message_;
    std::string sql_;
};

/// SQLite's message for the connection's last failure, `code` (that of the call when there is no connection), with
/// the system's own error where SQLite met one at a file (one that could not be opened, read or written): the file
/// whose opening failed first since the statement began, with that call's error ("unable to open database file
/// (/home/me/chats/ruvo-db.sqlite-journal: Permission denied)"), else the error SQLite kept.
[[nodiscard]] std::string failureMessage(sqlite3* connection, int code);
/// Forgets the failed opening of a file that a statement before met: called as a statement or an opening begins.
void beginSystemCalls() noexcept;
/// Notes that opening `path` failed with `error`, unless an opening failed before it since the statement began: for
/// a file system of the program's own, whose calls SQLite's own file system does not see.
void noteFailedOpen(const char* path, int error);

/// An update by primary key that found no row.
class RecordNotFoundError : public Core::Error {
public:
    RecordNotFoundError(std::string tableName, std::string key);

    [[nodiscard]] const std::string& tableName() const noexcept { return tableName_; }
    [[nodiscard]] const std::string& key() const noexcept { return key_; }
    /// "Key not found in table settings: [id:1]".
    [[nodiscard]] std::string description() const override;

private:
    std::string tableName_;
    std::string key_;
};

} // namespace Platform::SQLite
