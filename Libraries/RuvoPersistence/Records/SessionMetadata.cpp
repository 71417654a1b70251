/*
 * Binds and reads one session metadata row, writing in the order of `databaseColumns` and reading
 * by name.
 */
#include <RuvoPersistence/Records/SessionMetadata.hpp>

namespace RuvoPersistence {

Platform::SQLite::StatementArguments SessionMetadata::databaseValues() const {
    return Platform::SQLite::arguments(chatID, systemPrompt, usage, model, cwd, updatedAt);
}

SessionMetadata SessionMetadata::decode(const Platform::SQLite::Row& row) {
    // Only the system prompt and the working directory column "cwd" are read as optional, so NULL
    // there is an ordinary value.
    return {row.decode<DatabaseUUID>(Columns::chatID),
            row.decode<std::optional<std::string>>(Columns::systemPrompt),
            row.decode<std::string>(Columns::usage),
            row.decode<std::string>(Columns::model),
            row.decode<std::optional<std::string>>(Columns::cwd),
            row.decode<Platform::Foundation::Date>(Columns::updatedAt)};
}

} // namespace RuvoPersistence
