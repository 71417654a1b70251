#pragma once

#include <RuvoPersistence/DatabaseUUID.hpp>

#include <RuvoDomain/Chat/ChatMessage.hpp>

#include <Platform/Foundation/Date.hpp>
#include <Platform/Foundation/FieldTable.hpp>
#include <Platform/SQLite/Row.hpp>
#include <Platform/SQLite/Statement.hpp>

#include <array>
#include <string_view>
#include <utility>

namespace RuvoPersistence {

/// A row of "message": one per domain message; its content is in the part table its type names.
struct Message {
    /// Which part table holds the content; any other stored text fails the row.
    enum class MessageType { user, assistant, tool, system, directToolCall };
    friend constexpr auto rawValues(MessageType) {
        return std::to_array<std::pair<MessageType, std::string_view>>(
            {{MessageType::user, "user"},
             {MessageType::assistant, "assistant"},
             {MessageType::tool, "tool"},
             {MessageType::system, "system"},
             {MessageType::directToolCall, "directToolCall"}});
    }

    DatabaseUUID id;
    DatabaseUUID chatID;
    DatabaseUUID turnID;
    MessageType messageType;
    /// When the row was written, as the clock said; the history's order is the row's "position".
    Platform::Foundation::Date createdAt;

    static constexpr std::string_view databaseTableName = "message";
    static constexpr std::array<std::string_view, 5> databaseColumns{"id", "chatID", "turnID", "messageType",
                                                                     "createdAt"};

    /// The domain envelope of this row's identities around `content`.
    template <typename Content> [[nodiscard]] RuvoDomain::ChatMessage<Content> envelope(Content content) const {
        return RuvoDomain::ChatMessage<Content>(
            RuvoDomain::Phantom<RuvoDomain::AnyChatMessage, RuvoDomain::UUID>(id.value()),
            RuvoDomain::Phantom<RuvoDomain::Chat, RuvoDomain::UUID>(chatID.value()),
            RuvoDomain::Phantom<RuvoDomain::TurnEvent, RuvoDomain::UUID>(turnID.value()), std::move(content));
    }

    [[nodiscard]] Platform::SQLite::StatementArguments databaseValues() const;
    [[nodiscard]] static Message decode(const Platform::SQLite::Row& row);

    /// Coding keys are the column names; texts compare byte for byte, as stored.
    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(
            field("id", &Message::id), field("chatID", &Message::chatID), field("turnID", &Message::turnID),
            field("messageType", &Message::messageType), field("createdAt", &Message::createdAt));
    }();
    template <std::same_as<Message> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace RuvoPersistence

template <>
struct std::hash<RuvoPersistence::Message> : Platform::Foundation::FieldTableHash<RuvoPersistence::Message> {};
