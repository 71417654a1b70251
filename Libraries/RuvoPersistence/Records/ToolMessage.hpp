#pragma once

#include <RuvoPersistence/DatabaseUUID.hpp>

#include <Platform/Foundation/FieldTable.hpp>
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

    /// Coding keys are the column names; texts compare byte for byte, as stored.
    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(field("messageID", &ToolMessage::messageID));
    }();
    template <std::same_as<ToolMessage> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace RuvoPersistence

template <>
struct std::hash<RuvoPersistence::ToolMessage> : Platform::Foundation::FieldTableHash<RuvoPersistence::ToolMessage> {};
