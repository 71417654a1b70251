#pragma once

#include <RuvoPersistence/DatabaseUUID.hpp>

#include <Platform/Foundation/Hasher.hpp>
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

    friend bool operator==(const ReplyVote&, const ReplyVote&) = default;
};

} // namespace RuvoPersistence

template <> struct std::hash<RuvoPersistence::ReplyVote> {
    std::size_t operator()(const RuvoPersistence::ReplyVote& vote) const {
        return Platform::Foundation::hashValues(vote.turnID, vote.chatID, vote.vote);
    }
};
