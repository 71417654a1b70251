#include <Platform/SQLite/TableRecord.hpp>

#include <fmt/format.h>

namespace Platform::SQLite::detail {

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

} // namespace Platform::SQLite::detail
