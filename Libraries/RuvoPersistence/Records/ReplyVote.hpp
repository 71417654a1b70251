#pragma once

#include <RuvoPersistence/DatabaseUUID.hpp>

#include <Platform/Foundation/FieldTable.hpp>
#include <Platform/SQLite/Row.hpp>
#include <Platform/SQLite/Statement.hpp>

#include <array>
#include <string>
#include <string_view>

namespace RuvoPersistence {

/// A row of "replyVote": one vote per turn.
struct ReplyVote {
    DatabaseUUID turnID;
    DatabaseUUID chatID;
    /// "up" or "down"; other stored texts still read, and mean nothing to the storage.
    std::string vote;

    struct Columns {
        static constexpr std::string_view turnID = "turnID";
        static constexpr std::string_view chatID = "chatID";
        static constexpr std::string_view vote = "vote";
    };
    static constexpr std::string_view databaseTableName = "replyVote";
    static constexpr std::array databaseColumns{Columns::turnID, Columns::chatID, Columns::vote};

    [[nodiscard]] Platform::SQLite::StatementArguments databaseValues() const;
    [[nodiscard]] static ReplyVote decode(const Platform::SQLite::Row& row);

    /// Coding keys are the column names; texts compare byte for byte, as stored.
    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(field("turnID", &ReplyVote::turnID), field("chatID", &ReplyVote::chatID),
                                               field("vote", &ReplyVote::vote));
    }();
    template <std::same_as<ReplyVote> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace RuvoPersistence

template <>
struct std::hash<RuvoPersistence::ReplyVote> : Platform::Foundation::FieldTableHash<RuvoPersistence::ReplyVote> {};
