#pragma once

#include <RuvoPersistence/DatabaseUUID.hpp>
#include <RuvoPersistence/Records/Message.hpp>

#include <RuvoDomain/Chat/ChatMessage.hpp>
#include <RuvoDomain/Chat/SystemMessageContent.hpp>

#include <Platform/Foundation/FieldTable.hpp>
#include <Platform/SQLite/Row.hpp>
#include <Platform/SQLite/Statement.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace RuvoPersistence {

/// A row of "systemMessage": a turn failure, a cancellation or a card. Cards are stored as their JSON text, written
/// and read with the default coder settings.
struct SystemMessage {
    /// Reading is lenient: a stored text that is none of these reads as `unknown`, which stands for no message and is
    /// never written.
    enum class Kind {
        turnFailure,
        turnFailureAuthentication,
        turnFailureKnown,
        cancelled,
        confirmationCard,
        folderCard,
        unknown,
    };
    friend constexpr auto rawValues(Kind) {
        return std::to_array<std::pair<Kind, std::string_view>>({
            {Kind::turnFailure, "turnFailure"},
            {Kind::turnFailureAuthentication, "turnFailureAuthentication"},
            {Kind::turnFailureKnown, "turnFailureKnown"},
            {Kind::cancelled, "cancelled"},
            {Kind::confirmationCard, "confirmationCard"},
            {Kind::folderCard, "folderCard"},
            {Kind::unknown, "unknown"},
        });
    }

    DatabaseUUID messageID;
    Kind kind;
    /// Depends on `kind`: a failure's description, a known failure's raw text, a card's JSON; absent when cancelled.
    std::optional<std::string> kindDescription;

    static constexpr std::string_view databaseTableName = "systemMessage";
    static constexpr std::array<std::string_view, 3> databaseColumns{"messageID", "kind", "kindDescription"};

    /// The row of a domain system message; a card that cannot be encoded throws the encoder's error.
    [[nodiscard]] static SystemMessage from(const RuvoDomain::ChatMessage<RuvoDomain::SystemMessageContent>& message);
    /// The domain message, or nothing for kind `unknown`; a card that does not decode throws the decoder's error.
    [[nodiscard]] std::optional<RuvoDomain::ChatMessage<RuvoDomain::SystemMessageContent>>
    chatMessage(const Message& message) const;

    [[nodiscard]] Platform::SQLite::StatementArguments databaseValues() const;
    [[nodiscard]] static SystemMessage decode(const Platform::SQLite::Row& row);

    /// Coding keys are the column names; texts compare byte for byte, as stored.
    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(
            field("messageID", &SystemMessage::messageID), field("kind", &SystemMessage::kind),
            field("kindDescription", &SystemMessage::kindDescription).nullWhenAbsent());
    }();
    template <std::same_as<SystemMessage> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace RuvoPersistence

template <>
struct std::hash<RuvoPersistence::SystemMessage>
    : Platform::Foundation::FieldTableHash<RuvoPersistence::SystemMessage> {};
