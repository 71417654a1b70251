/*
 * Lists a chat's two values for a statement and rebuilds the chat from the columns of the same
 * names.
 */
#include <RuvoPersistence/Records/Chat.hpp>

namespace RuvoPersistence {

Platform::SQLite::StatementArguments Chat::databaseValues() const {
    return Platform::SQLite::arguments(id, createdAt);
}

Chat Chat::decode(const Platform::SQLite::Row& row) {
    return {row.decode<DatabaseUUID>(Columns::id), row.decode<Platform::Foundation::Date>(Columns::createdAt)};
}

} // namespace RuvoPersistence
