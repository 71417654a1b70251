#pragma once

#include <RuvoPersistence/DatabaseUUID.hpp>

#include <Platform/Foundation/Hasher.hpp>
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
        return Platform::SQLite::arguments(messageID, text);
    }
    [[nodiscard]] static UserMessage decode(const Platform::SQLite::Row& row) {
        return {row.decode<DatabaseUUID>("messageID"), row.decode<std::string>("text")};
    }

    friend bool operator==(const UserMessage&, const UserMessage&) = default;
};

} // namespace RuvoPersistence

template <> struct std::hash<RuvoPersistence::UserMessage> {
    std::size_t operator()(const RuvoPersistence::UserMessage& m) const {
        return Platform::Foundation::hashValues(m.messageID, m.text);
    }
};
