/*
 * Builds SQL text for the folder index together with the values for its placeholders, and runs
 * none of it. The age bands and counter words drive the column lists, so the folder statement
 * names its columns by the same rule the anchor statement uses to sum them. A scope becomes a text
 * fragment with at most one placeholder, and each builder binds the scope's payload once per
 * fragment it inserted, in text order. The second half builds conditions for name search and path
 * exclusion, decoding a word to Unicode scalars before it is escaped or cut.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexSQL.hpp>

#include <CapabilityFront/FolderIntelligenceIndexing/ExtensionBucket.hpp>

#include <algorithm>
#include <cmath>

namespace CapabilityFront::FolderIndexSQL {

namespace {

using Platform::SQLite::DatabaseValue;
using Platform::SQLite::StatementArguments;

// The lower edge is inclusive and the upper exclusive, so an age of exactly 21600 falls in 6h_1d
// and not in last_6h. A band with neither edge would give an empty condition, which is no valid
// CASE WHEN; each band in the table has at least one.
std::string bandCondition(const AggregateBand& band) {
    std::string condition;
    if (band.lowerEdge) {
        condition = "age >= " + std::to_string(*band.lowerEdge);
    }
    if (band.upperEdge) {
        condition += (condition.empty() ? "" : " AND ") + std::string("age < ") + std::to_string(*band.upperEdge);
    }
    return condition;
}

bool isOlder(const AggregateBand& band) {
    return !band.upperEdge;
}

// Starts with " AND ", so it has to follow an existing WHERE condition. Folder and anchor scopes
// add one placeholder, the all scope adds none, and the caller must bind to match.
std::string eventScope(const FolderAggregateScope& scope, std::string_view table) {
    switch (scope.kind()) {
    case FolderAggregateScope::Kind::folder:
        return " AND " + std::string(table) + ".folder_id IN (SELECT id FROM folders WHERE path = ?)";
    case FolderAggregateScope::Kind::anchor:
        return " AND " + std::string(table) + ".folder_id IN (SELECT id FROM folders WHERE anchor_path = ?)";
    case FolderAggregateScope::Kind::all:
        break;
    }
    return {};
}

std::string folderScope(const FolderAggregateScope& scope) {
    switch (scope.kind()) {
    case FolderAggregateScope::Kind::folder:
        return " WHERE f.path = ?";
    case FolderAggregateScope::Kind::anchor:
        return " WHERE f.anchor_path = ?";
    case FolderAggregateScope::Kind::all:
        break;
    }
    return {};
}

const std::string& extensionSelectColumns() {
    static const std::string columns = [] {
        std::string text;
        for (const auto& column : extensionCountColumns()) {
            text += (text.empty() ? "f." : ", f.") + column;
        }
        return text;
    }();
    return columns;
}

} // namespace

// Each upper edge equals the next lower edge, so every non-negative age lands in exactly one band.
// The edges 259200 and 604800 are also written out in the activity columns of
// folderBandedAggregates and must change along with these.
const std::array<AggregateBand, 5>& aggregateBands() {
    static const std::array<AggregateBand, 5> bands{{
        {"last_6h", std::nullopt, 21600},
        {"6h_1d", 21600, 86400},
        {"1d_3d", 86400, 259200},
        {"3d_7d", 259200, 604800},
        {"older", 604800, std::nullopt},
    }};
    return bands;
}

std::int64_t floorSeconds(Platform::Foundation::Date now) {
    // Floor rounds down for times before 1970 too: -0.5 becomes -1, where a plain cast would give
    // 0.
    return static_cast<std::int64_t>(std::floor(now.timeIntervalSince1970()));
}

// Works in three stages: aged gives each bucket its age, banded folds the buckets into one row per
// folder, and the outer SELECT joins that to the folder's own facts.
Statement folderBandedAggregates(Platform::Foundation::Date now, const FolderAggregateScope& scope,
                                 bool orderedByPath) {
    const std::string n = std::to_string(floorSeconds(now));
    // The same second serves as the cut-off and as the base of the age, so buckets from the future
    // are dropped and age is never negative. Dropping buckets without events keeps them out of the
    // active days and the means.
    std::string text = "WITH aged AS (\n    SELECT folder_id, bucket_epoch, events, writes, deletes, renames, "
                       "bytes_written,\n           (" +
                       n + " - bucket_epoch) AS age\n    FROM folder_events\n    WHERE bucket_epoch <= " + n +
                       " AND events > 0" + eventScope(scope, "folder_events") +
                       "\n),\nbanded AS (\n    SELECT folder_id,\n        ";
    bool first = true;
    for (const std::string_view word : counterWords) {
        for (const auto& band : aggregateBands()) {
            // The open band gets a different alias here because its bucket sum is just one part of
            // the final older value, which the outer SELECT completes.
            const std::string alias =
                std::string(word) + (isOlder(band) ? "_older_buckets" : "_" + std::string(band.suffix));
            text += (first ? "" : ",\n        ") + std::string("SUM(CASE WHEN ") + bandCondition(band) + " THEN " +
                    std::string(word) + " ELSE 0 END) AS " + alias;
            first = false;
        }
    }
    // A CASE without ELSE yields NULL, which COUNT, MAX and AVG skip, so buckets outside the
    // window don't count as zeros. The integer division turns a bucket time into a UTC day number.
    text += ",\n        COUNT(DISTINCT CASE WHEN age < 259200 THEN bucket_epoch / 86400 END) AS active_days_3d,\n"
            "        COUNT(DISTINCT CASE WHEN age < 604800 THEN bucket_epoch / 86400 END) AS active_days_7d,\n"
            "        MAX(CASE WHEN age < 259200 THEN events END) AS peak_events_3d,\n"
            "        AVG(CASE WHEN age < 259200 THEN events END) AS mean_events_3d,\n"
            "        MAX(CASE WHEN age < 604800 THEN events END) AS peak_events_7d,\n"
            "        AVG(CASE WHEN age < 604800 THEN events END) AS mean_events_7d\n"
            "    FROM aged GROUP BY folder_id\n)\n"
            "SELECT f.id, f.path, f.anchor_path, f.feature_depth,\n"
            "    f.direct_file_count, f.total_size_bytes, f.first_event_at,\n    ";
    text += extensionSelectColumns();
    text += ",\n    ";
    first = true;
    // Here the band is the outer loop, so the result lists all counters of last_6h first, then
    // those of 6h_1d, and so on.
    for (const auto& band : aggregateBands()) {
        for (const std::string_view word : counterWords) {
            const std::string c(word);
            text += first ? "" : ",\n    ";
            first = false;
            if (isOlder(band)) {
                // Older activity is the sum of the old buckets still held plus the folder's
                // lifetime counter. With 4 events in old buckets and a lifetime count of 10,
                // events_older is 14.
                text += "COALESCE(b." + c + "_older_buckets, 0) + f.lifetime_" + c + " AS " + c + "_older";
            } else {
                const std::string column = c + "_" + std::string(band.suffix);
                text += "COALESCE(b." + column + ", 0) AS " + column;
            }
        }
    }
    // A three-day window can touch four UTC days, from noon to noon for example, so 4 / 3.0 is
    // capped at 1.0. The LEFT JOIN keeps folders without buckets; COALESCE turns their missing
    // values into 0, and the ratio falls to 0.0 instead of dividing by NULL.
    text += ",\n    MIN(COALESCE(b.active_days_3d, 0) / 3.0, 1.0) AS active_day_fraction_3d,\n"
            "    MIN(COALESCE(b.active_days_7d, 0) / 7.0, 1.0) AS active_day_fraction_7d,\n"
            "    CASE WHEN COALESCE(b.mean_events_3d, 0) < 1e-9 THEN 0.0 ELSE b.peak_events_3d * 1.0 / "
            "b.mean_events_3d END AS peak_to_mean_ratio_3d,\n"
            "    CASE WHEN COALESCE(b.mean_events_7d, 0) < 1e-9 THEN 0.0 ELSE b.peak_events_7d * 1.0 / "
            "b.mean_events_7d END AS peak_to_mean_ratio_7d\n"
            "FROM folders f LEFT JOIN banded b ON b.folder_id = f.id";
    text += folderScope(scope);
    if (orderedByPath) {
        text += "\n    ORDER BY f.path";
    }
    StatementArguments values;
    // The scope occurs twice in the text, in the event filter and in the folder filter, so its
    // payload is bound twice.
    if (scope.kind() != FolderAggregateScope::Kind::all) {
        values = {DatabaseValue(scope.payload()), DatabaseValue(scope.payload())};
    }
    return {std::move(text), std::move(values)};
}

// Buckets are first merged per anchor and time, then counted. Two folders writing 0 and 500 bytes
// in the same bucket thus make one write bucket, and not a zero-byte one. An anchor without
// buckets in range gets no row.
Statement anchorEventMix(Platform::Foundation::Date now, const FolderAggregateScope& scope) {
    std::string text = "WITH anchor_buckets AS (\n"
                       "    SELECT f.anchor_path AS anchor_path, e.bucket_epoch AS bucket_epoch,\n"
                       "        SUM(e.events) AS events, SUM(e.writes) AS writes,\n"
                       "        SUM(e.renames) AS renames, SUM(e.bytes_written) AS bytes_written\n"
                       "    FROM folder_events e JOIN folders f ON f.id = e.folder_id\n"
                       "    WHERE e.bucket_epoch <= " +
                       std::to_string(floorSeconds(now)) + eventScope(scope, "e") +
                       "\n    GROUP BY f.anchor_path, e.bucket_epoch\n)\n"
                       "SELECT anchor_path,\n"
                       "    SUM(events) AS em_events, SUM(renames) AS em_renames, SUM(bytes_written) AS em_bytes,\n"
                       "    SUM(CASE WHEN writes > 0 THEN 1 ELSE 0 END) AS em_write_buckets,\n"
                       "    SUM(CASE WHEN writes > 0 AND bytes_written = 0 THEN 1 ELSE 0 END) AS "
                       "em_zero_byte_write_buckets\n"
                       "FROM anchor_buckets GROUP BY anchor_path";
    StatementArguments values;
    if (scope.kind() != FolderAggregateScope::Kind::all) {
        values = {DatabaseValue(scope.payload())};
    }
    return {std::move(text), std::move(values)};
}

Statement anchorAggregates(Platform::Foundation::Date now, const FolderAggregateScope& scope) {
    // No inner ordering is requested, since the grouping would discard it and the outer statement
    // sorts by itself.
    Statement inner = folderBandedAggregates(now, scope, false);
    std::string text =
        "WITH folder_rows AS (" + inner.text +
        ")\nSELECT anchor_path,\n    MIN(feature_depth) AS anchor_depth,\n    COUNT(*) AS n_folders,\n    ";
    bool first = true;
    for (const auto& band : aggregateBands()) {
        for (const std::string_view word : counterWords) {
            // The open band's suffix is "older", so this yields the same names as the folder
            // statement, including events_older.
            const std::string column = std::string(word) + "_" + std::string(band.suffix);
            text += (first ? "" : ",\n    ") + std::string("SUM(") + column + ") AS " + column;
            first = false;
        }
    }
    // The averages give each folder in scope the same weight, and folders without recent activity
    // pull them down with zeros.
    text += ",\n    AVG(active_day_fraction_3d) AS active_day_fraction_3d,\n"
            "    AVG(active_day_fraction_7d) AS active_day_fraction_7d,\n"
            "    AVG(peak_to_mean_ratio_3d) AS peak_to_mean_ratio_3d,\n"
            "    AVG(peak_to_mean_ratio_7d) AS peak_to_mean_ratio_7d,\n"
            "    SUM(direct_file_count) AS file_count,\n"
            "    SUM(total_size_bytes) AS total_size_bytes,\n"
            "    MIN(first_event_at) AS first_event_at\n"
            "FROM folder_rows GROUP BY anchor_path ORDER BY anchor_path";
    // The wrapper adds no placeholders, so the inner values still fit the text in number and
    // order.
    return {std::move(text), std::move(inner.values)};
}

} // namespace CapabilityFront::FolderIndexSQL

#include <Platform/Foundation/Unicode.hpp>

namespace CapabilityFront::FolderIndexSQL {

std::string likeEscaped(std::u32string_view scalars) {
    std::string fragment;
    for (const char32_t scalar : scalars) {
        if (scalar < 128) {
            const char c = static_cast<char>(scalar);
            if (c == '%' || c == '_' || c == '\\') {
                fragment += '\\';
            }
            fragment += c;
        } else if (!(fragment.ends_with('%') && !fragment.ends_with("\\%"))) {
            fragment += '%';
        }
    }
    return fragment;
}

std::string likeEscaped(std::string_view text) {
    return likeEscaped(std::u32string_view(Platform::Foundation::Unicode::scalars(text)));
}

// Earlier slices take the remainder: 7 scalars split into 3, 2, 2 and 8 into 3, 3, 2. The slices
// are views into the caller's buffer, and below 3 scalars some are empty.
std::array<std::u32string_view, 3> thirds(std::u32string_view scalars) {
    const std::size_t n = scalars.size();
    const std::size_t a = (n + 2) / 3;
    const std::size_t b = a + (n - a + 1) / 2;
    return {scalars.substr(0, a), scalars.substr(a, b - a), scalars.substr(b)};
}

std::optional<Statement> closenessCondition(std::string_view word) {
    const std::u32string scalars = Platform::Foundation::Unicode::scalars(word);
    const auto n = static_cast<std::int64_t>(scalars.size());
    // Shorter words would leave an empty slice, whose pattern "%%" matches every name.
    if (n < 3) {
        return std::nullopt;
    }
    const bool ascii = std::ranges::all_of(scalars, [](char32_t scalar) { return scalar < 128; });
    const std::int64_t m = ascii ? n + 6 : 2 * n + 6;
    // A name passes if it contains the word, is itself contained in the word, or has a similar
    // length and shares one slice. For "reports" the last case takes names of 5 to 13 characters
    // holding "rep", "or" or "ts". instr compares exactly against the lowered name, so the second
    // case counts on a word already in lower case.
    Statement condition{"(name LIKE ? ESCAPE '\\' OR (length(name) >= 3 AND instr(?, lower(name)) > 0) OR "
                        "(length(name) BETWEEN ? AND ? AND (name LIKE ? ESCAPE '\\' OR name LIKE ? ESCAPE '\\' OR "
                        "name LIKE ? ESCAPE '\\')))",
                        {}};
    // The values follow the placeholders from left to right: whole-word pattern, word, both length
    // limits, three slice patterns.
    condition.values.emplace_back("%" + likeEscaped(std::u32string_view(scalars)) + "%");
    condition.values.emplace_back(std::string(word));
    condition.values.emplace_back(n - 2);
    condition.values.emplace_back(m);
    for (const auto third : thirds(scalars)) {
        condition.values.emplace_back("%" + likeEscaped(third) + "%");
    }
    return condition;
}

Statement subtreeExclusion(const std::vector<std::string>& paths, std::string_view column) {
    Statement exclusion;
    const std::string c(column);
    for (const auto& path : paths) {
        // '0' directly follows '/' in ASCII, so the range from path/ up to path0 holds exactly the
        // strings starting with path/. For "/a/b" this drops "/a/b/c" but keeps "/a/bc". Unlike
        // LIKE, it needs no escaping of "%" or "_". The column name goes into the text as it
        // stands, so it must not come from input.
        exclusion.text += " AND NOT (lower(" + c + ") = lower(?) OR (lower(" + c + ") >= lower(?) || '/' AND lower(" +
                          c + ") < lower(?) || '0'))";
        for (int i = 0; i < 3; ++i) {
            exclusion.values.emplace_back(path);
        }
    }
    return exclusion;
}

} // namespace CapabilityFront::FolderIndexSQL
