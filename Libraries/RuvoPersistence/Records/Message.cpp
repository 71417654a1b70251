/*
 * Lists a message's five values for a statement and decodes them back by column name.
 */
#include <RuvoPersistence/Records/Message.hpp>

namespace RuvoPersistence {

Platform::SQLite::StatementArguments Message::databaseValues() const {
    return Platform::SQLite::arguments(id, chatID, turnID, messageType, createdAt);
}

Message Message::decode(const Platform::SQLite::Row& row) {
    // The three identifiers share one type, so exchanging two of them here would still compile.
    return {row.decode<DatabaseUUID>("id"), row.decode<DatabaseUUID>("chatID"), row.decode<DatabaseUUID>("turnID"),
            row.decode<MessageType>("messageType"), row.decode<Platform::Foundation::Date>("createdAt")};
}

} // namespace RuvoPersistence
