/*
 * Holds a user message's text under its message's ID, and carries both to and from a table row.
 * One field table names the members, and equality is worked out from it.
 */
#pragma once

#include <RuvoPersistence/DatabaseUUID.hpp>

#include <Platform/Foundation/FieldTable.hpp>
#include <Platform/SQLite/Row.hpp>
#include <Platform/SQLite/Statement.hpp>

#include <array>
#include <string>
#include <string_view>

namespace RuvoPersistence {

/// A row of "userMessage": the user's words.
struct UserMessage {
    DatabaseUUID messageID;
    std::string text;

    static constexpr std::string_view databaseTableName = "userMessage";
    static constexpr std::array<std::string_view, 2> databaseColumns{"messageID", "text"};

    [[nodiscard]] Platform::SQLite::StatementArguments databaseValues() const {
        // Same order as `databaseColumns`: the ID, then the text.
        return Platform::SQLite::arguments(messageID, text);
    }
    [[nodiscard]] static UserMessage decode(const Platform::SQLite::Row& row) {
        return {row.decode<DatabaseUUID>("messageID"), row.decode<std::string>("text")};
    }

    /// Coding keys are the column names; texts compare byte for byte, as stored.
    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        // Equality sees just what is listed here, so a member added to the struct needs an entry
        // too.
        return fieldTable<TextEquality::exact>(field("messageID", &UserMessage::messageID),
                                               field("text", &UserMessage::text));
    }();
    // Being a template held to the exact type, it takes no operand that would first have to be
    // converted to `UserMessage`.
    template <std::same_as<UserMessage> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace RuvoPersistence

template <>
struct std::hash<RuvoPersistence::UserMessage> : Platform::Foundation::FieldTableHash<RuvoPersistence::UserMessage> {};
