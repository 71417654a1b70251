#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/FolderRecord.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/FolderScanRecord.hpp>

#include <Platform/Foundation/Date.hpp>
#include <Platform/SQLite/Row.hpp>
#include <Platform/SQLite/Statement.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace CapabilityFront::FolderRecordMapper {

/// The columns every folder lookup selects; `folderRecord` reads them by name.
inline constexpr std::string_view folderColumns =
    "id, path, parent_id, anchor_path, direct_file_count, subdirectory_count, total_size_bytes, on_disk_size_bytes,\n"
    "largest_file_size_bytes,\n"
    "newest_child_modified_at, oldest_child_modified_at, created_at, modified_at,\n"
    "ext_code, ext_document, ext_media_image, ext_media_video, ext_media_audio,\n"
    "ext_text, ext_compressed, ext_system, ext_app, ext_other,\n"
    "bytes_code, bytes_document, bytes_media_image, bytes_media_video, bytes_media_audio,\n"
    "bytes_text, bytes_compressed, bytes_system, bytes_app, bytes_other,\n"
    "lifetime_events, lifetime_writes, lifetime_deletes, lifetime_renames, lifetime_bytes_written, "
    "lifetime_size_delta_bytes,\n"
    "first_event_at, last_event_at, last_scanned_at";

/// A path P and everything below it, with the values of `subtreeValues(P)`: P, P + "/", P + "0". One range on the
/// path index that admits P itself and shuts out siblings such as P-old or P.bak.
inline constexpr std::string_view subtreeCondition = "(path >= ?1 AND path < ?3 AND (path = ?1 OR path >= ?2))";
[[nodiscard]] Platform::SQLite::StatementArguments subtreeValues(std::string_view path);

/// The number of non-empty pieces of `path` split at "/": /Users/a/b gives 3, "/" gives 0, a//b/ gives 2.
[[nodiscard]] std::int64_t pathDepth(std::string_view path);

/// `path` without its last component (trailing "/" ignored): /a/b/ gives /a, /a gives /; none for "/", for a path
/// without "/" and for the empty text.
[[nodiscard]] std::optional<std::string> parentPath(std::string_view path);

/// The 32 values of the full row update: parent path, the scan figures, ten counts, ten byte figures (all NULL when
/// not measured), the scan time and the path.
[[nodiscard]] Platform::SQLite::StatementArguments scanValues(const FolderScanRecord& record,
                                                              Platform::Foundation::Date scannedAt);

/// A folder record from a row holding the folder columns; NULL texts read "", NULL counts 0.
[[nodiscard]] FolderRecord folderRecord(const Platform::SQLite::Row& row);

/// Readers of a row's columns by name, shared by the index's other row mappings.
[[nodiscard]] std::int64_t integer(const Platform::SQLite::Row& row, std::string_view column);
[[nodiscard]] std::optional<std::int64_t> optionalInteger(const Platform::SQLite::Row& row, std::string_view column);
[[nodiscard]] std::string text(const Platform::SQLite::Row& row, std::string_view column);
[[nodiscard]] std::optional<Platform::Foundation::Date> optionalDate(const Platform::SQLite::Row& row,
                                                                     std::string_view column);

/// The same readers by column position, for the aggregate and overview statements: an integer column (a real is
/// truncated, NULL and a non-finite real read 0) and a date column (seconds since 1970; NULL reads none).
[[nodiscard]] std::int64_t integerAt(const Platform::SQLite::Row& row, std::size_t index);
[[nodiscard]] std::optional<Platform::Foundation::Date> dateAt(const Platform::SQLite::Row& row, std::size_t index);

} // namespace CapabilityFront::FolderRecordMapper
