#include <Platform/SQLite/DatabaseError.hpp>

#include <fmt/format.h>

#include <utility>

namespace Platform::SQLite {

DatabaseError::DatabaseError(int extendedResultCode, std::string message, std::string sql)
    : extendedResultCode_(extendedResultCode), message_(std::move(message)), sql_(std::move(sql)) {}

std::string DatabaseError::description() const {
    std::string text = fmt::format("SQLite error {}: {}", resultCode(), message_);
    if (!sql_.empty()) {
        text += fmt::format(" - while executing `{}`", sql_);
    }
    return text;
}

RecordNotFoundError::RecordNotFoundError(std::string tableName, std::string key)
    : tableName_(std::move(tableName)), key_(std::move(key)) {}

std::string RecordNotFoundError::description() const {
    return fmt::format("Key not found in table {}: [{}]", tableName_, key_);
}

} // namespace Platform::SQLite
