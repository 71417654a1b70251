// Banded and anchor aggregates.
#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexDatabase.hpp>

#include <CapabilityFront/FolderIntelligenceIndexing/ExtensionBucket.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexSQL.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderRecordMapper.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/FolderAnchor.hpp>

#include <Platform/SQLite/DatabaseError.hpp>

#include <array>
#include <map>

namespace CapabilityFront {

namespace {

using Platform::Foundation::Date;
using Platform::SQLite::ColumnNames;
using Platform::SQLite::Database;
using Platform::SQLite::DatabaseValue;
using Platform::SQLite::Row;

// Searches the names one by one, so callers look up each column once per run and then read rows by
// index. A missing column throws instead of giving an index that could read a wrong value.
std::size_t columnIndex(const ColumnNames& names, std::string_view name) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            return i;
        }
    }
    throw Platform::SQLite::DatabaseError(1, "no column " + std::string(name) + " in the aggregate result");
}

using FolderRecordMapper::integerAt;

// Keeps null apart from a number, which matters for the first event date: a folder or anchor
// without one must not appear to have a date of 0.
std::optional<std::int64_t> optionalIntegerAt(const Row& row, std::size_t index) {
    return row[index].isNull() ? std::nullopt : std::optional(integerAt(row, index));
}

// SQLite types each value, not the column, so a whole figure may arrive as an integer and is
// widened here. Null and text give 0.0.
double realAt(const Row& row, std::size_t index) {
    const DatabaseValue& value = row[index];
    if (const auto* r = value.real()) {
        return *r;
    }
    if (const auto* i = value.integer()) {
        return static_cast<double>(*i);
    }
    return 0.0;
}

// A value with no text or blob bytes, such as null, becomes an empty string.
std::string textAt(const Row& row, std::size_t index) {
    const std::string* text = row[index].textOrBlobBytes();
    return text ? *text : std::string();
}

/// The five counter columns of one band.
using BandColumns = std::array<std::size_t, 5>;

// Finds the columns by joined names, counter word, underscore, band suffix, as in
// `columns[band][counter]`. Both orders come from `FolderIndexSQL` and carry meaning further on:
// `band` passes the counters by position, and the record builders pass the bands by position.
// Reordering either list would swap figures without any error.
std::array<BandColumns, 5> bandColumns(const ColumnNames& names) {
    std::array<BandColumns, 5> columns{};
    for (std::size_t b = 0; b < 5; ++b) {
        for (std::size_t c = 0; c < 5; ++c) {
            columns[b][c] = columnIndex(names, std::string(FolderIndexSQL::counterWords[c]) + "_" +
                                                   std::string(FolderIndexSQL::aggregateBands()[b].suffix));
        }
    }
    return columns;
}

// The counters go to `EventCounters` by position, so its members must follow the order of
// `FolderIndexSQL::counterWords`.
EventCounters band(const Row& row, const BandColumns& columns) {
    return {integerAt(row, columns[0]), integerAt(row, columns[1]), integerAt(row, columns[2]),
            integerAt(row, columns[3]), integerAt(row, columns[4])};
}

// Column positions that both aggregate queries share. They are all resolved on construction, so a
// query that lacks one fails before its first row is read.
struct FigureColumns {
    std::size_t activeDayFraction3d, activeDayFraction7d, peakToMeanRatio3d, peakToMeanRatio7d, firstEventAt,
        totalSizeBytes;
    std::array<BandColumns, 5> bands;

    explicit FigureColumns(const ColumnNames& names)
        : activeDayFraction3d(columnIndex(names, "active_day_fraction_3d")),
          activeDayFraction7d(columnIndex(names, "active_day_fraction_7d")),
          peakToMeanRatio3d(columnIndex(names, "peak_to_mean_ratio_3d")),
          peakToMeanRatio7d(columnIndex(names, "peak_to_mean_ratio_7d")),
          firstEventAt(columnIndex(names, "first_event_at")), totalSizeBytes(columnIndex(names, "total_size_bytes")),
          bands(bandColumns(names)) {}
};

// Adds the columns found only in the per-folder result. The base class is built first, from the
// same names.
struct BandedAggregateColumns : FigureColumns {
    std::size_t id, path, anchorPath, featureDepth, directFileCount;
    std::array<std::size_t, 10> extensions{};

    explicit BandedAggregateColumns(const ColumnNames& names)
        : FigureColumns(names), id(columnIndex(names, "id")), path(columnIndex(names, "path")),
          anchorPath(columnIndex(names, "anchor_path")), featureDepth(columnIndex(names, "feature_depth")),
          directFileCount(columnIndex(names, "direct_file_count")) {
        // Position `i` here must mean the same bucket as `allExtensionBuckets[i]`, because
        // `bandedAggregateRecord` pairs the two lists by index.
        for (std::size_t i = 0; i < extensions.size(); ++i) {
            extensions[i] = columnIndex(names, extensionCountColumns()[i]);
        }
    }
};

// Adds the columns found only in the per-anchor result, where folders and files are counted for
// the anchor as a whole.
struct AnchorAggregateColumns : FigureColumns {
    std::size_t anchorPath, anchorDepth, folderCount, fileCount;

    explicit AnchorAggregateColumns(const ColumnNames& names)
        : FigureColumns(names), anchorPath(columnIndex(names, "anchor_path")),
          anchorDepth(columnIndex(names, "anchor_depth")), folderCount(columnIndex(names, "n_folders")),
          fileCount(columnIndex(names, "file_count")) {}
};

// Builds one record from the current row. The arguments are positional and many share a type, so
// the compiler will not notice two bands or two ratios that change places.
FolderBandedAggregateRecord bandedAggregateRecord(const Row& row, const BandedAggregateColumns& c) {
    ExtensionHistogram histogram;
    for (std::size_t i = 0; i < c.extensions.size(); ++i) {
        histogram[allExtensionBuckets[i]] = static_cast<std::ptrdiff_t>(integerAt(row, c.extensions[i]));
    }
    return FolderBandedAggregateRecord(
        integerAt(row, c.id), textAt(row, c.path), textAt(row, c.anchorPath),
        static_cast<std::ptrdiff_t>(integerAt(row, c.featureDepth)), band(row, c.bands[0]), band(row, c.bands[1]),
        band(row, c.bands[2]), band(row, c.bands[3]), band(row, c.bands[4]), realAt(row, c.activeDayFraction3d),
        realAt(row, c.activeDayFraction7d), realAt(row, c.peakToMeanRatio3d), realAt(row, c.peakToMeanRatio7d),
        static_cast<std::ptrdiff_t>(integerAt(row, c.directFileCount)), integerAt(row, c.totalSizeBytes), histogram,
        optionalIntegerAt(row, c.firstEventAt));
}

} // namespace

// Hands each row to `body` as it is stepped, without collecting a list. `body` runs inside the
// read with the statement still open, and an exception from it ends the enumeration and reaches
// the caller.
void FolderIndexDatabase::enumerateFolderBandedAggregates(Date now, const FolderAggregateScope& scope,
                                                          const FolderBandedAggregateBody& body) {
    const auto statement = FolderIndexSQL::folderBandedAggregates(now, scope, true);
    // The text holds `now`, so one statement per scope kind is kept and prepared again when `now` moves; a run left
    // part way finalises it, so that no result set stays open.
    const std::string slot = "folderBandedAggregates." + std::to_string(static_cast<int>(scope.kind()));
    // The slot name ends in the number of the kind: `folderBandedAggregates.0` for a folder, `.1`
    // for an anchor, `.2` for all. Each kind thus keeps its own statement and does not push out
    // another's.
    read([&](Database& db) {
        auto& query = db.slotStatement(slot, statement.text);
        try {
            query.bind(statement.values);
            // Positions are resolved again on every run, because the slot may hold a newly
            // prepared statement.
            const BandedAggregateColumns columns(*query.columnNames());
            while (query.step()) {
                body(bandedAggregateRecord(query.row(), columns));
            }
        } catch (...) {
            // Covers a failed bind, a missing column, a failed step and a throwing `body` alike.
            // `query` refers to the slot's statement and must not be used after this call.
            db.forgetSlotStatement(slot);
            throw;
        }
    });
}

// Runs two queries inside one `read` and joins them in memory by anchor path. The event mixes are
// loaded first, so that each aggregate row can look up its own while the records are built.
// Records keep the order in which the aggregate query returns them.
std::vector<AnchorAggregateRecord> FolderIndexDatabase::anchorAggregates(Date now, const FolderAggregateScope& scope) {
    const auto mixStatement = FolderIndexSQL::anchorEventMix(now, scope);
    const auto aggregateStatement = FolderIndexSQL::anchorAggregates(now, scope);
    return read([&](Database& db) {
        std::map<std::string, AnchorEventMix, std::less<>> mixes;
        {
            // The enclosing block ends this statement's use before the aggregate query is
            // prepared.
            const auto query = db.makeStatement(mixStatement.text);
            query->bind(mixStatement.values);
            const auto& names = *query->columnNames();
            const std::size_t anchor = columnIndex(names, "anchor_path");
            const std::size_t events = columnIndex(names, "em_events");
            const std::size_t renames = columnIndex(names, "em_renames");
            const std::size_t bytes = columnIndex(names, "em_bytes");
            const std::size_t writeBuckets = columnIndex(names, "em_write_buckets");
            const std::size_t zeroByte = columnIndex(names, "em_zero_byte_write_buckets");
            while (query->step()) {
                const Row row = query->row();
                // If an anchor came up twice, the later row would win; the figures are not added
                // together.
                mixes.insert_or_assign(textAt(row, anchor),
                                       AnchorEventMix(integerAt(row, events), integerAt(row, renames),
                                                      integerAt(row, bytes), integerAt(row, writeBuckets),
                                                      integerAt(row, zeroByte)));
            }
        }
        const auto query = db.makeStatement(aggregateStatement.text);
        query->bind(aggregateStatement.values);
        const AnchorAggregateColumns c(*query->columnNames());
        std::vector<AnchorAggregateRecord> records;
        while (query->step()) {
            const Row row = query->row();
            std::string anchorPath = textAt(row, c.anchorPath);
            // The lookup and the classification both need `anchorPath`, so they must come before
            // it is moved into the record. An anchor without a mix row still gets a record, with
            // five zeros as its mix.
            const auto mix = mixes.find(anchorPath);
            const auto category = FolderAnchor::classify(anchorPath).category;
            records.emplace_back(
                std::move(anchorPath), category, static_cast<std::ptrdiff_t>(integerAt(row, c.anchorDepth)),
                static_cast<std::ptrdiff_t>(integerAt(row, c.folderCount)), band(row, c.bands[0]),
                band(row, c.bands[1]), band(row, c.bands[2]), band(row, c.bands[3]), band(row, c.bands[4]),
                realAt(row, c.activeDayFraction3d), realAt(row, c.activeDayFraction7d),
                realAt(row, c.peakToMeanRatio3d), realAt(row, c.peakToMeanRatio7d), integerAt(row, c.fileCount),
                integerAt(row, c.totalSizeBytes), optionalIntegerAt(row, c.firstEventAt),
                mix == mixes.end() ? AnchorEventMix(0, 0, 0, 0, 0) : mix->second);
        }
        return records;
    });
}

} // namespace CapabilityFront
