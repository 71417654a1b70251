#pragma once

#include <RuvoPersistence/DatabaseUUID.hpp>
#include <RuvoPersistence/Records/FileAttachment.hpp>
#include <RuvoPersistence/Records/Message.hpp>

#include <RuvoDomain/ChatMessage.hpp>
#include <RuvoDomain/DirectToolCall.hpp>

#include <Platform/Foundation/Hasher.hpp>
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
    std::optional<std::string> query;

    static constexpr std::string_view databaseTableName = "directToolCallMessage";
    static constexpr std::array<std::string_view, 5> databaseColumns{"messageID", "toolName", "manifestID", "commandID",
                                                                     "query"};

    [[nodiscard]] RuvoDomain::ChatMessage<RuvoDomain::DirectToolCall>
    chatMessage(const Message& message, const std::vector<FileAttachment>& attachments) const;

    [[nodiscard]] Platform::SQLite::StatementArguments databaseValues() const {
        return Platform::SQLite::arguments(messageID, toolName, manifestID, commandID, query);
    }
    [[nodiscard]] static DirectToolCallMessage decode(const Platform::SQLite::Row& row) {
        return {row.decode<DatabaseUUID>("messageID"), row.decode<std::string>("toolName"),
                row.decode<std::string>("manifestID"), row.decode<std::string>("commandID"),
                row.decode<std::optional<std::string>>("query")};
    }

    friend bool operator==(const DirectToolCallMessage&, const DirectToolCallMessage&) = default;
};

} // namespace RuvoPersistence

template <> struct std::hash<RuvoPersistence::DirectToolCallMessage> {
    std::size_t operator()(const RuvoPersistence::DirectToolCallMessage& m) const {
        return Platform::Foundation::hashValues(m.messageID, m.toolName, m.manifestID, m.commandID, m.query);
    }
};
