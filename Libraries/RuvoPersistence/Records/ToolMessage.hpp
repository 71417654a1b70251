#pragma once

#include <RuvoPersistence/DatabaseUUID.hpp>

#include <Platform/SQLite/Row.hpp>
#include <Platform/SQLite/Statement.hpp>

#include <array>
#include <string_view>

namespace RuvoPersistence {

/// A row of "toolMessage": marks a message whose content is a tool call result.
struct ToolMessage {
    DatabaseUUID messageID;

    static constexpr std::string_view databaseTableName = "toolMessage";
    static constexpr std::array<std::string_view, 1> databaseColumns{"messageID"};

    [[nodiscard]] Platform::SQLite::StatementArguments databaseValues() const {
        return Platform::SQLite::arguments(messageID);
    }
    [[nodiscard]] static ToolMessage decode(const Platform::SQLite::Row& row) {
        return {row.decode<DatabaseUUID>("messageID")};
    }

    friend bool operator==(const ToolMessage&, const ToolMessage&) = default;
};

} // namespace RuvoPersistence

template <> struct std::hash<RuvoPersistence::ToolMessage> {
    std::size_t operator()(const RuvoPersistence::ToolMessage& m) const {
        return std::hash<RuvoPersistence::DatabaseUUID>{}(m.messageID);
    }
};
