/*
 * Maps a directly called tool between its table row and the domain's message. Values go out
 * through databaseValues() and come back through decode(), after which chatMessage() combines the
 * row with its message and attachment rows. Equality runs over the same five fields through one
 * field table.
 */
#pragma once

#include <RuvoPersistence/DatabaseUUID.hpp>
#include <RuvoPersistence/Records/FileAttachment.hpp>
#include <RuvoPersistence/Records/Message.hpp>

#include <RuvoDomain/Chat/ChatMessage.hpp>
#include <RuvoDomain/Turn/DirectToolCall.hpp>

#include <Platform/Foundation/FieldTable.hpp>
#include <Platform/SQLite/Row.hpp>
#include <Platform/SQLite/Statement.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace RuvoPersistence {

/// A row of "directToolCallMessage": a tool the user called directly.
struct DirectToolCallMessage {
    DatabaseUUID messageID;
    std::string toolName;
    std::string manifestID;
    std::string commandID;
    // The one column that may be empty: a call without a query stays distinct from one whose query
    // is an empty string.
    std::optional<std::string> query;

    static constexpr std::string_view databaseTableName = "directToolCallMessage";
    // The order matches databaseValues(), so a new column needs the same position in both.
    static constexpr std::array<std::string_view, 5> databaseColumns{"messageID", "toolName", "manifestID", "commandID",
                                                                     "query"};

    // The caller must pass the message and attachments that belong to messageID; the identifiers
    // are not compared here.
    [[nodiscard]] RuvoDomain::ChatMessage<RuvoDomain::DirectToolCall>
    chatMessage(const Message& message, const std::vector<FileAttachment>& attachments) const;

    [[nodiscard]] Platform::SQLite::StatementArguments databaseValues() const {
        return Platform::SQLite::arguments(messageID, toolName, manifestID, commandID, query);
    }
    [[nodiscard]] static DirectToolCallMessage decode(const Platform::SQLite::Row& row) {
        // The braces fill the members in declaration order. As toolName, manifestID and commandID
        // are all strings, swapping two of them would still compile and put the values in the
        // wrong members.
        return {row.decode<DatabaseUUID>("messageID"), row.decode<std::string>("toolName"),
                row.decode<std::string>("manifestID"), row.decode<std::string>("commandID"),
                row.decode<std::optional<std::string>>("query")};
    }

    /// Coding keys are the column names; texts compare byte for byte, as stored.
    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        // A member left out of this table would be ignored by operator==, so two rows differing
        // only there would compare equal.
        return fieldTable<TextEquality::exact>(field("messageID", &DirectToolCallMessage::messageID),
                                               field("toolName", &DirectToolCallMessage::toolName),
                                               field("manifestID", &DirectToolCallMessage::manifestID),
                                               field("commandID", &DirectToolCallMessage::commandID),
                                               field("query", &DirectToolCallMessage::query).nullWhenAbsent());
    }();
    friend bool operator==(const DirectToolCallMessage& a, const DirectToolCallMessage& b) {
        return fields.equal(a, b);
    }
};

} // namespace RuvoPersistence

template <>
struct std::hash<RuvoPersistence::DirectToolCallMessage>
    : Platform::Foundation::FieldTableHash<RuvoPersistence::DirectToolCallMessage> {};
