/*
 * Translates between folder scan figures and the index's SQL values, in both directions, and
 * supplies the path arithmetic that goes with them. On the way in, `scanValues` flattens a scan
 * into positional statement arguments, deriving the parent path as it goes. On the way out,
 * `folderRecord` rebuilds a record from a row by column name. The by-name and by-position readers
 * share the same two conversions, so a value reads alike through either. No state is kept between
 * calls.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderRecordMapper.hpp>

#include <CapabilityFront/FolderIntelligenceIndexing/ExtensionBucket.hpp>

#include <algorithm>
#include <cmath>

namespace CapabilityFront::FolderRecordMapper {

using Platform::Foundation::Date;
using Platform::SQLite::DatabaseValue;
using Platform::SQLite::Row;
using Platform::SQLite::StatementArguments;

namespace {

DatabaseValue optionalValue(const std::optional<std::int64_t>& value) {
    return value ? DatabaseValue(*value) : DatabaseValue();
}

DatabaseValue optionalValue(const std::optional<Date>& value) {
    return value ? DatabaseValue(value->timeIntervalSince1970()) : DatabaseValue();
}

} // namespace

// "0" is the ASCII character right after "/", so P + "0" sorts just past every path that starts
// with P + "/". For /a the values are /a, /a/ and /a0: /a/z falls inside the range, /a0 outside.
StatementArguments subtreeValues(std::string_view path) {
    std::string p(path);
    return {DatabaseValue(p), DatabaseValue(p + "/"), DatabaseValue(p + "0")};
}

// Counts a piece at its first character, so repeated, leading and trailing slashes add nothing: in
// a//b/ the depth rises at a and at b only.
std::int64_t pathDepth(std::string_view path) {
    std::int64_t depth = 0;
    bool inPiece = false;
    for (const char c : path) {
        if (c == '/') {
            inPiece = false;
        } else if (!inPiece) {
            inPiece = true;
            ++depth;
        }
    }
    return depth;
}

std::optional<std::string> parentPath(std::string_view path) {
    std::string_view trimmed = path;
    // Stopping at one character keeps "/" itself from being trimmed to nothing.
    while (trimmed.size() > 1 && trimmed.back() == '/') {
        trimmed.remove_suffix(1);
    }
    const std::size_t slash = trimmed.rfind('/');
    if (slash == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view parent = trimmed.substr(0, slash);
    // A doubled separator leaves a slash behind: /a//b is cut to /a/ and then trimmed to /a.
    while (parent.size() > 1 && parent.back() == '/') {
        parent.remove_suffix(1);
    }
    // The only slash led the path, as in /a, so the parent is the root.
    if (parent.empty()) {
        parent = "/";
    }
    // Only "/" gets here as its own parent; without this test, a walk up the parents would never
    // end.
    if (parent == trimmed) {
        return std::nullopt;
    }
    return std::string(parent);
}

// The values carry no names, so their order is the contract with the statement: ten scan figures,
// ten counts, ten byte figures, then the scan time and the path as number 32.
StatementArguments scanValues(const FolderScanRecord& record, Date scannedAt) {
    StatementArguments values;
    values.reserve(32);
    const auto parent = parentPath(record.path());
    values.push_back(parent ? DatabaseValue(*parent) : DatabaseValue());
    values.emplace_back(static_cast<std::int64_t>(record.directFileCount()));
    values.emplace_back(static_cast<std::int64_t>(record.subdirectoryCount()));
    values.emplace_back(record.totalSizeBytes());
    values.push_back(optionalValue(record.onDiskSizeBytes()));
    values.emplace_back(record.largestFileSizeBytes());
    values.push_back(optionalValue(record.newestChildModifiedAt()));
    values.push_back(optionalValue(record.oldestChildModifiedAt()));
    values.push_back(optionalValue(record.createdAt()));
    values.push_back(optionalValue(record.modifiedAt()));
    for (const ExtensionBucket bucket : allExtensionBuckets) {
        values.emplace_back(static_cast<std::int64_t>(record.extensionHistogram()[bucket]));
    }
    const auto& bytes = record.extensionBytes();
    for (const ExtensionBucket bucket : allExtensionBuckets) {
        // An unmeasured scan writes NULL for every bucket, while a measured one writes 0 for a
        // bucket it lacks. `folderRecord` relies on that difference.
        if (!bytes) {
            values.emplace_back();
            continue;
        }
        const auto found = bytes->find(bucket);
        values.emplace_back(found == bytes->end() ? std::int64_t{0} : found->second);
    }
    values.emplace_back(scannedAt.timeIntervalSince1970());
    values.emplace_back(record.path());
    return values;
}

namespace {

std::int64_t integerValue(const DatabaseValue* value) {
    if (!value) {
        return 0;
    }
    if (const auto* i = value->integer()) {
        return *i;
    }
    // SQLite's TOTAL yields a real even for whole numbers, so integer readers must accept one; 3.9
    // reads 3. The limit lies just below 2^63, about 9.223e18.
    if (const auto* r = value->real()) {
        // Clamped first: converting a non-finite or far-off real is undefined.
        constexpr double limit = 9.2e18;
        return std::isfinite(*r) ? static_cast<std::int64_t>(std::clamp(*r, -limit, limit)) : 0;
    }
    return 0;
}

std::optional<Date> dateValue(const DatabaseValue* value) {
    if (!value || value->isNull()) {
        return std::nullopt;
    }
    if (const auto* r = value->real()) {
        return Date::fromTimeIntervalSince1970(*r);
    }
    if (const auto* i = value->integer()) {
        return Date::fromTimeIntervalSince1970(static_cast<double>(*i));
    }
    return std::nullopt;
}

} // namespace

std::int64_t integer(const Row& row, std::string_view column) {
    return integerValue(row.find(column));
}

std::int64_t integerAt(const Row& row, std::size_t index) {
    return integerValue(&row[index]);
}

std::optional<Date> dateAt(const Row& row, std::size_t index) {
    return dateValue(&row[index]);
}

// Keeps NULL apart from a stored 0, which `integer` would merge.
std::optional<std::int64_t> optionalInteger(const Row& row, std::string_view column) {
    const DatabaseValue* value = row.find(column);
    if (!value || value->isNull()) {
        return std::nullopt;
    }
    return integer(row, column);
}

std::string text(const Row& row, std::string_view column) {
    const DatabaseValue* value = row.find(column);
    const std::string* bytes = value ? value->textOrBlobBytes() : nullptr;
    return bytes ? *bytes : std::string();
}

std::optional<Date> optionalDate(const Row& row, std::string_view column) {
    return dateValue(row.find(column));
}

FolderRecord folderRecord(const Row& row) {
    ExtensionHistogram histogram;
    const auto& countColumns = extensionCountColumns();
    const auto& bytesColumns = extensionBytesColumns();
    std::optional<std::map<ExtensionBucket, std::int64_t>> bytes;
    // The first byte column speaks for all of them, since `scanValues` writes either all or none
    // as NULL.
    if (optionalInteger(row, bytesColumns[0])) {
        bytes.emplace();
    }
    // Buckets and both column lists are matched by index alone, so their orders must stay the same
    // or figures land under the wrong bucket.
    for (std::size_t i = 0; i < allExtensionBuckets.size(); ++i) {
        histogram[allExtensionBuckets[i]] = static_cast<std::ptrdiff_t>(integer(row, countColumns[i]));
        if (bytes) {
            (*bytes)[allExtensionBuckets[i]] = integer(row, bytesColumns[i]);
        }
    }
    // Newest comes before oldest here, and both have the same type, so swapping them would still
    // compile.
    FolderScanRecord scan(text(row, "path"), static_cast<std::ptrdiff_t>(integer(row, "direct_file_count")),
                          static_cast<std::ptrdiff_t>(integer(row, "subdirectory_count")),
                          integer(row, "total_size_bytes"), optionalInteger(row, "on_disk_size_bytes"),
                          integer(row, "largest_file_size_bytes"), optionalDate(row, "newest_child_modified_at"),
                          optionalDate(row, "oldest_child_modified_at"), optionalDate(row, "created_at"),
                          optionalDate(row, "modified_at"), histogram, std::move(bytes));
    const EventCounters lifetime{integer(row, "lifetime_events"), integer(row, "lifetime_writes"),
                                 integer(row, "lifetime_deletes"), integer(row, "lifetime_renames"),
                                 integer(row, "lifetime_bytes_written")};
    return FolderRecord(integer(row, "id"), optionalInteger(row, "parent_id"), std::move(scan),
                        text(row, "anchor_path"), lifetime, optionalInteger(row, "first_event_at"),
                        optionalInteger(row, "last_event_at"), optionalDate(row, "last_scanned_at"),
                        integer(row, "lifetime_size_delta_bytes"));
}

} // namespace CapabilityFront::FolderRecordMapper
