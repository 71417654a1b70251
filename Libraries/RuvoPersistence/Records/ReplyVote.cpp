/*
 * Binds and reads one vote row: values go out in the order of `databaseColumns` and come back by
 * column name.
 */
#include <RuvoPersistence/Records/ReplyVote.hpp>

namespace RuvoPersistence {

Platform::SQLite::StatementArguments ReplyVote::databaseValues() const {
    return Platform::SQLite::arguments(turnID, chatID, vote);
}

ReplyVote ReplyVote::decode(const Platform::SQLite::Row& row) {
    return {row.decode<DatabaseUUID>(Columns::turnID), row.decode<DatabaseUUID>(Columns::chatID),
            row.decode<std::string>(Columns::vote)};
}

} // namespace RuvoPersistence
