/*
 * Converts a session message between its domain form, its record and its table row. `from` and
 * `domainMessage` are inverses that rewrap the two identifiers and carry the rest over unchanged.
 */
#include <RuvoPersistence/Records/SessionMessage.hpp>

namespace RuvoPersistence {

SessionMessage SessionMessage::from(const RuvoDomain::SessionMessage& message) {
    return {DatabaseUUID(message.id.value()), DatabaseUUID(message.chatID.value()), message.createdAt, message.role,
            message.content};
}

RuvoDomain::SessionMessage SessionMessage::domainMessage() const {
    return {RuvoDomain::Phantom<RuvoDomain::AnyChatMessage, RuvoDomain::UUID>(id.value()),
            RuvoDomain::Phantom<RuvoDomain::Chat, RuvoDomain::UUID>(chatID.value()), createdAt, role, content};
}

// The values stand in the order of `databaseColumns`; a new column has to take the same place in
// both.
Platform::SQLite::StatementArguments SessionMessage::databaseValues() const {
    return Platform::SQLite::arguments(id, chatID, createdAt, role, content);
}

SessionMessage SessionMessage::decode(const Platform::SQLite::Row& row) {
    return {row.decode<DatabaseUUID>(Columns::id), row.decode<DatabaseUUID>(Columns::chatID),
            row.decode<Platform::Foundation::Date>(Columns::createdAt),
            row.decode<RuvoDomain::SessionMessageRole>(Columns::role), row.decode<std::string>(Columns::content)};
}

} // namespace RuvoPersistence
