#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/FolderIndexCheckpoint.hpp>

#include <Platform/Foundation/Coding.hpp>
#include <Platform/Foundation/Date.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Platform::SQLite {
class Database;
}

namespace CapabilityFront {

/// The keys of the index's `app_state` table.
enum class AppStateKey {
    trackingOriginAt,
    lastFullScanAt,
    lastJournalPollAt,
    lastRetentionPruneAt,
    lastVacuumCheckAt,
    lastPredictionPassAt,
    fseventsVolumeUUID,
    fseventsLastEventID
};

constexpr auto rawValues(AppStateKey) {
    using K = AppStateKey;
    return std::to_array<std::pair<K, std::string_view>>({
        {K::trackingOriginAt, "tracking_origin_at"},
        {K::lastFullScanAt, "last_full_scan_at"},
        {K::lastJournalPollAt, "last_journal_poll_at"},
        {K::lastRetentionPruneAt, "last_retention_prune_at"},
        {K::lastVacuumCheckAt, "last_vacuum_check_at"},
        {K::lastPredictionPassAt, "last_prediction_pass_at"},
        {K::fseventsVolumeUUID, "fsevents_volume_uuid"},
        {K::fseventsLastEventID, "fsevents_last_event_id"},
    });
}

/// Reading and writing `app_state` on a connection the caller holds (inside one of the index's access forms).
namespace IndexAppState {

/// Seconds since 1970 in the shortest fixed-notation digits that read back as the same double, with ".0" after a
/// whole number: 1700000000.0, 1700000000.25.
[[nodiscard]] std::string dateText(Platform::Foundation::Date date);
/// The whole of `text` as a decimal double in the C locale (exponents accepted); none for "", a leading blank or
/// trailing text.
[[nodiscard]] std::optional<Platform::Foundation::Date> parseDateText(std::string_view text);
/// Non-empty decimal digits, one leading "+" allowed, fitting 64 bits.
[[nodiscard]] std::optional<std::uint64_t> parseEventID(std::string_view text);

[[nodiscard]] std::optional<std::string> value(Platform::SQLite::Database& db, AppStateKey key);
void setValue(Platform::SQLite::Database& db, AppStateKey key, std::string_view value);
void setValueIfAbsent(Platform::SQLite::Database& db, AppStateKey key, std::string_view value);
void removeValue(Platform::SQLite::Database& db, AppStateKey key);

[[nodiscard]] std::optional<Platform::Foundation::Date> date(Platform::SQLite::Database& db, AppStateKey key);
void setDate(Platform::SQLite::Database& db, AppStateKey key, Platform::Foundation::Date date);

/// The stored checkpoint: both keys present and the event id parsable.
[[nodiscard]] std::optional<FolderIndexCheckpoint> checkpoint(Platform::SQLite::Database& db);
/// Stores both checkpoint keys.
void storeCheckpoint(Platform::SQLite::Database& db, const FolderIndexCheckpoint& checkpoint);

} // namespace IndexAppState

} // namespace CapabilityFront
