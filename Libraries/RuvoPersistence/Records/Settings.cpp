/*
 * Keeps the settings in a single row: reading falls back to a default held in memory, and writing
 * creates the row on demand.
 */
#include <RuvoPersistence/Records/Settings.hpp>

#include <Platform/SQLite/TableRecord.hpp>

namespace RuvoPersistence {

const Settings& Settings::defaultValue() {
    // The static fixes `lastModified` at the first call: asked for at 10:00 and again at 11:00, it
    // still says 10:00.
    static const Settings value{1, std::nullopt, Platform::Foundation::Date::now()};
    return value;
}

Settings Settings::fetchOrDefault(Platform::SQLite::Database& db) {
    if (auto stored = db.fetchOne<Settings>(R"(SELECT * FROM "settings" LIMIT 1)")) {
        return *stored;
    }
    return defaultValue();
}

void Settings::update(Platform::SQLite::Database& db) const {
    if (!Platform::SQLite::exists<Settings>(db, Platform::SQLite::databaseValue(id))) {
        // This only makes the row exist; the update below replaces its values. The default has id
        // 1, so the update relies on this value having id 1 too.
        Platform::SQLite::insert(db, defaultValue());
    }
    Platform::SQLite::update(db, *this);
}

Platform::SQLite::StatementArguments Settings::databaseValues() const {
    return Platform::SQLite::arguments(id, activeChatID, lastModified);
}

Settings Settings::decode(const Platform::SQLite::Row& row) {
    return {row.decode<std::int64_t>(Columns::id), row.decode<std::optional<std::string>>(Columns::activeChatID),
            row.decode<Platform::Foundation::Date>(Columns::lastModified)};
}

} // namespace RuvoPersistence
