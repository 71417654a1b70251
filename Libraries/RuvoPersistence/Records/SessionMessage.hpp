/*
 * Defines the stored form of one session message and describes it to the database and coding
 * layers. The names in `Columns` serve both `databaseColumns` and decoding, while `fields` drives
 * equality and supports the hash at the end. A new column therefore needs a member, a name, an
 * entry in both lists and a place in the conversions.
 */
#pragma once

#include <RuvoPersistence/DatabaseUUID.hpp>

#include <RuvoDomain/Chat/SessionMessage.hpp>

#include <Platform/Foundation/Date.hpp>
#include <Platform/Foundation/FieldTable.hpp>
#include <Platform/SQLite/Row.hpp>
#include <Platform/SQLite/Statement.hpp>

#include <array>
#include <string>
#include <string_view>

namespace RuvoPersistence {

/// A row of "sessionMessage". A "role" other than "user" or "assistant" fails the row.
struct SessionMessage {
    DatabaseUUID id;
    DatabaseUUID chatID;
    // Not what orders a session: `SessionAggregate::fetch` sorts by the table's "position", which
    // is not part of this record.
    Platform::Foundation::Date createdAt;
    RuvoDomain::SessionMessageRole role;
    std::string content;

    struct Columns {
        static constexpr std::string_view id = "id";
        static constexpr std::string_view chatID = "chatID";
        static constexpr std::string_view createdAt = "createdAt";
        static constexpr std::string_view role = "role";
        static constexpr std::string_view content = "content";
    };
    static constexpr std::string_view databaseTableName = "sessionMessage";
    static constexpr std::array databaseColumns{Columns::id, Columns::chatID, Columns::createdAt, Columns::role,
                                                Columns::content};

    /// The row of a domain message, under the message's own chat.
    [[nodiscard]] static SessionMessage from(const RuvoDomain::SessionMessage& message);
    [[nodiscard]] RuvoDomain::SessionMessage domainMessage() const;

    [[nodiscard]] Platform::SQLite::StatementArguments databaseValues() const;
    [[nodiscard]] static SessionMessage decode(const Platform::SQLite::Row& row);

    /// Coding keys are the column names; texts compare byte for byte, as stored.
    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(
            field("id", &SessionMessage::id), field("chatID", &SessionMessage::chatID),
            field("createdAt", &SessionMessage::createdAt), field("role", &SessionMessage::role),
            field("content", &SessionMessage::content));
    }();
    // The constraint asks for exactly this type, so a value that merely converts to it does not
    // compare.
    template <std::same_as<SessionMessage> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace RuvoPersistence

// Equal records must hash equally, so a field left out of `fields` would be missing from the
// comparison as well.
template <>
struct std::hash<RuvoPersistence::SessionMessage>
    : Platform::Foundation::FieldTableHash<RuvoPersistence::SessionMessage> {};
