/*
 * Keeps the index's bookkeeping values as text rows in app_state, one row per key. Dates and the
 * journal checkpoint are layered on value and setValue: setDate formats through dateText and date
 * parses the text back, while the checkpoint is spread over two keys. A missing row and unparsable
 * text both read as nullopt, so callers see damaged values as absent.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/database/IndexAppState.hpp>

#include <Platform/SQLite/Database.hpp>

#include <charconv>
#include <system_error>

namespace CapabilityFront::IndexAppState {

using Platform::Foundation::Date;
using Platform::Foundation::rawValue;
using Platform::SQLite::arguments;
using Platform::SQLite::Database;

std::string dateText(Date date) {
    // Large enough for any double in fixed notation: the largest needs 309 digits before the
    // point, the smallest over 320 after it. That is why the result's error code is not consulted.
    char buffer[400];
    // Fixed notation: without it the shortest form may take an exponent ("1.7e+09").
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, date.timeIntervalSince1970(), std::chars_format::fixed);
    std::string text(buffer, result.ptr);
    // The search for "n" and "a" keeps "inf" and "nan" from gaining a suffix. 1700000000 becomes
    // "1700000000.0", while 0.5 already has its point.
    if (text.find_first_of(".na") == std::string::npos) { // a whole number, not inf or nan
        text += ".0";
    }
    return text;
}

std::optional<Date> parseDateText(std::string_view text) {
    double seconds = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // Comparing the end pointer rejects partly read text such as "12abc"; a value outside double's
    // range fails through the error code.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return Date::fromTimeIntervalSince1970(seconds);
}

std::optional<std::uint64_t> parseEventID(std::string_view text) {
    // from_chars accepts no plus sign, so one is removed here. The digit check below then refuses
    // "++5", "-5" and a lone "+".
    if (text.starts_with('+')) {
        text.remove_prefix(1);
    }
    if (text.empty() || text.front() < '0' || text.front() > '9') {
        return std::nullopt;
    }
    std::uint64_t id = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), id);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return id;
}

std::optional<std::string> value(Database& db, AppStateKey key) {
    const auto row = db.fetchOne("SELECT value FROM app_state WHERE key = ?", arguments(rawValue(key)));
    if (!row) {
        return std::nullopt;
    }
    return row->decode<std::string>("value");
}

void setValue(Database& db, AppStateKey key, std::string_view value) {
    // Replacing relies on key being unique in app_state; otherwise a second row would be added.
    db.execute("INSERT OR REPLACE INTO app_state (key, value) VALUES (?, ?)", arguments(rawValue(key), value));
}

void setValueIfAbsent(Database& db, AppStateKey key, std::string_view value) {
    db.execute("INSERT OR IGNORE INTO app_state (key, value) VALUES (?, ?)", arguments(rawValue(key), value));
}

void removeValue(Database& db, AppStateKey key) {
    db.execute("DELETE FROM app_state WHERE key = ?", arguments(rawValue(key)));
}

std::optional<Date> date(Database& db, AppStateKey key) {
    const auto text = value(db, key);
    return text ? parseDateText(*text) : std::nullopt;
}

void setDate(Database& db, AppStateKey key, Date date) {
    setValue(db, key, dateText(date));
}

std::optional<FolderIndexCheckpoint> checkpoint(Database& db) {
    auto volume = value(db, AppStateKey::fseventsVolumeUUID);
    if (!volume) {
        return std::nullopt;
    }
    const auto idText = value(db, AppStateKey::fseventsLastEventID);
    const auto id = idText ? parseEventID(*idText) : std::nullopt;
    if (!id) {
        return std::nullopt;
    }
    // The volume string is moved out only here, after both parts have proved usable.
    return FolderIndexCheckpoint(std::move(*volume), *id);
}

void storeCheckpoint(Database& db, const FolderIndexCheckpoint& checkpoint) {
    // These are two separate statements, so a caller needs a surrounding transaction to keep
    // volume and event id in step.
    setValue(db, AppStateKey::fseventsVolumeUUID, checkpoint.volumeUUID());
    setValue(db, AppStateKey::fseventsLastEventID, std::to_string(checkpoint.lastEventID()));
}

} // namespace CapabilityFront::IndexAppState
