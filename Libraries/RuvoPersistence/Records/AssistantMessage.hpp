#pragma once

#include <RuvoPersistence/DatabaseUUID.hpp>
#include <RuvoPersistence/Records/FileAttachment.hpp>
#include <RuvoPersistence/Records/Message.hpp>

#include <RuvoDomain/Chat/ChatMessage.hpp>
#include <RuvoDomain/Turn/AssistantReply.hpp>

#include <Platform/Foundation/FieldTable.hpp>
#include <Platform/SQLite/Row.hpp>
#include <Platform/SQLite/Statement.hpp>

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace RuvoPersistence {

/// A row of "assistantMessage": a reply, or the text that came with a tool call.
struct AssistantMessage {
    /// Any other stored text fails the row.
    enum class Kind { reply, toolCall };
    friend constexpr auto rawValues(Kind) {
        return std::to_array<std::pair<Kind, std::string_view>>({{Kind::reply, "reply"}, {Kind::toolCall, "toolCall"}});
    }

    DatabaseUUID messageID;
    std::string text;
    Kind kind;

    static constexpr std::string_view databaseTableName = "assistantMessage";
    static constexpr std::array<std::string_view, 3> databaseColumns{"messageID", "text", "kind"};

    /// The reply with this row's text and `attachments`; the kind is not looked at.
    [[nodiscard]] RuvoDomain::ChatMessage<RuvoDomain::AssistantReply>
    chatMessage(const Message& message, const std::vector<FileAttachment>& attachments) const;

    [[nodiscard]] Platform::SQLite::StatementArguments databaseValues() const {
        return Platform::SQLite::arguments(messageID, text, kind);
    }
    [[nodiscard]] static AssistantMessage decode(const Platform::SQLite::Row& row) {
        return {row.decode<DatabaseUUID>("messageID"), row.decode<std::string>("text"), row.decode<Kind>("kind")};
    }

    /// Coding keys are the column names; texts compare byte for byte, as stored.
    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(field("messageID", &AssistantMessage::messageID),
                                               field("text", &AssistantMessage::text),
                                               field("kind", &AssistantMessage::kind));
    }();
    template <std::same_as<AssistantMessage> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace RuvoPersistence

template <>
struct std::hash<RuvoPersistence::AssistantMessage>
    : Platform::Foundation::FieldTableHash<RuvoPersistence::AssistantMessage> {};
