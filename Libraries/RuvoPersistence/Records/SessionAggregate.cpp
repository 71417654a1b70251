/*
 * Reads harness sessions from two tables, either one session in full or a list of all sessions
 * with their message counts. `fetch` looks up the metadata row and then the chat's messages, and
 * `harnessSession` turns the loaded result into the domain value without touching the database.
 */
#include <RuvoPersistence/Records/SessionAggregate.hpp>
#include <RuvoPersistence/Records/SessionMetadata.hpp>

namespace RuvoPersistence {

std::optional<SessionAggregate> SessionAggregate::fetch(Platform::SQLite::Database& db, const DatabaseUUID& chatID) {
    const auto metadata = db.fetchOne<SessionMetadata>(R"(SELECT * FROM "sessionMetadata" WHERE "chatID" = ?)",
                                                       Platform::SQLite::arguments(chatID));
    if (!metadata) {
        return std::nullopt;
    }
    // Rows with an equal "position" fall back to rowid, which keeps their order the same on each
    // read.
    auto messages =
        db.fetchAll<SessionMessage>(R"(SELECT * FROM "sessionMessage" WHERE "chatID" = ? ORDER BY "position", rowid)",
                                    Platform::SQLite::arguments(chatID));
    return SessionAggregate{metadata->chatID, metadata->systemPrompt, metadata->usage,    metadata->model,
                            metadata->cwd,    metadata->updatedAt,    std::move(messages)};
}

RuvoDomain::HarnessSession SessionAggregate::harnessSession() const {
    std::vector<RuvoDomain::SessionMessage> domainMessages;
    domainMessages.reserve(messages.size());
    for (const SessionMessage& message : messages) {
        domainMessages.push_back(message.domainMessage());
    }
    return {RuvoDomain::Phantom<RuvoDomain::Chat, RuvoDomain::UUID>(chatID.value()),
            RuvoDomain::SessionMetadata{systemPrompt, usage, model, cwd, updatedAt}, std::move(domainMessages)};
}

std::vector<SessionMetadataAggregate> SessionMetadataAggregate::fetchAll(Platform::SQLite::Database& db) {
    // COUNT over the joined "id" skips NULL, so a session without messages counts 0, where
    // COUNT(*) would count its one unmatched row as 1. The LEFT JOIN is what keeps such a session
    // in the list.
    return db.fetchAll<SessionMetadataAggregate>(R"(
        SELECT "sessionMetadata"."chatID" AS "chatID", "sessionMetadata"."updatedAt" AS "updatedAt",
               COUNT("sessionMessage"."id") AS "messagesCount"
        FROM "sessionMetadata"
        LEFT JOIN "sessionMessage" ON "sessionMessage"."chatID" = "sessionMetadata"."chatID"
        GROUP BY "sessionMetadata"."chatID"
        ORDER BY "sessionMetadata"."updatedAt" DESC, "sessionMetadata".rowid DESC)");
}

// Reads by the aliases that `fetchAll` sets, so the names must change together.
SessionMetadataAggregate SessionMetadataAggregate::decode(const Platform::SQLite::Row& row) {
    return {row.decode<DatabaseUUID>("chatID"), row.decode<Platform::Foundation::Date>("updatedAt"),
            row.decode<std::int64_t>("messagesCount")};
}

} // namespace RuvoPersistence
