/*
 * Turns an anchor's aggregate record and bucket counts into the cold model's inputs, following the
 * names in a manifest. build answers "cat__" names itself by comparing categories and looks up the
 * others in a table made once by featureTable. The table maps a name to a Feature, a kind of value
 * plus an age band, and value reads that from the record. Names are therefore resolved by lookup,
 * while the arithmetic lives in one switch.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/features/ColdFeatureVector.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/FeatureTransforms.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/FolderFeatureVectorError.hpp>

#include <Platform/Foundation/Coding.hpp>

#include <cstdint>
#include <optional>
#include <unordered_map>

namespace CapabilityFront::ColdFeatureVector {

// The position of a name is the position of its model input, so reordering would feed values to
// the wrong inputs. There is no "cat__Frameworks" here, so an anchor in that category gets 0 in
// every "cat__" input.
const std::array<std::string_view, 93> pinnedManifest{
    "active_day_fraction_3d",
    "active_day_fraction_7d",
    "anchor_depth",
    "buckets_observed_1d_3d",
    "buckets_observed_3d_7d",
    "buckets_observed_6h_1d",
    "buckets_observed_last_6h",
    "buckets_observed_older",
    "bytes_written_1d_3d",
    "bytes_written_3d_7d",
    "bytes_written_6h_1d",
    "bytes_written_last_6h",
    "bytes_written_older",
    "cat__Application",
    "cat__ApplicationSupport",
    "cat__Caches",
    "cat__Containers",
    "cat__Developer",
    "cat__GroupContainers",
    "cat__Logs",
    "cat__Preferences",
    "cat__PrivateVar",
    "cat__Project",
    "cat__SystemLibrary",
    "cat__Unknown",
    "cat__UserDir",
    "deletes_1d_3d",
    "deletes_1d_3d_per_bucket",
    "deletes_3d_7d",
    "deletes_3d_7d_per_bucket",
    "deletes_6h_1d",
    "deletes_6h_1d_per_bucket",
    "deletes_last_6h",
    "deletes_last_6h_per_bucket",
    "deletes_older",
    "deletes_older_per_bucket",
    "events_1d_3d",
    "events_1d_3d_per_bucket",
    "events_3d_7d",
    "events_3d_7d_per_bucket",
    "events_6h_1d",
    "events_6h_1d_per_bucket",
    "events_last_6h",
    "events_last_6h_per_bucket",
    "events_older",
    "events_older_per_bucket",
    "file_count",
    "log_deletes_1d_3d",
    "log_deletes_3d_7d",
    "log_deletes_6h_1d",
    "log_deletes_last_6h",
    "log_deletes_older",
    "log_events_1d_3d",
    "log_events_3d_7d",
    "log_events_6h_1d",
    "log_events_last_6h",
    "log_events_older",
    "log_file_count",
    "log_renames_1d_3d",
    "log_renames_3d_7d",
    "log_renames_6h_1d",
    "log_renames_last_6h",
    "log_renames_older",
    "log_total_size_bytes",
    "log_writes_1d_3d",
    "log_writes_3d_7d",
    "log_writes_6h_1d",
    "log_writes_last_6h",
    "log_writes_older",
    "n_folders",
    "peak_to_mean_ratio_3d",
    "peak_to_mean_ratio_7d",
    "renames_1d_3d",
    "renames_1d_3d_per_bucket",
    "renames_3d_7d",
    "renames_3d_7d_per_bucket",
    "renames_6h_1d",
    "renames_6h_1d_per_bucket",
    "renames_last_6h",
    "renames_last_6h_per_bucket",
    "renames_older",
    "renames_older_per_bucket",
    "total_size_bytes",
    "writes_1d_3d",
    "writes_1d_3d_per_bucket",
    "writes_3d_7d",
    "writes_3d_7d_per_bucket",
    "writes_6h_1d",
    "writes_6h_1d_per_bucket",
    "writes_last_6h",
    "writes_last_6h_per_bucket",
    "writes_older",
    "writes_older_per_bucket",
};

namespace {

// The kinds of value the table can name. Those up to totalSizeBytes describe the whole anchor;
// from bucketsObserved on, they also depend on the band. A new kind needs both a table entry and a
// case in value.
enum class Base {
    activeDayFraction3d,
    activeDayFraction7d,
    anchorDepth,
    fileCount,
    logFileCount,
    logTotalSizeBytes,
    folderCount,
    peakToMeanRatio3d,
    peakToMeanRatio7d,
    totalSizeBytes,
    bucketsObserved,
    bytesWritten,
    events,
    eventsPerBucket,
    writes,
    writesPerBucket,
    deletes,
    deletesPerBucket,
    renames,
    renamesPerBucket,
    logEvents,
    logWrites,
    logDeletes,
    logRenames
};

/// A named value: what it reads and, for the banded ones, which band (0 = last 6 hours ... 4 = older).
struct Feature {
    Base base;
    // Stays 0 for kinds without a band. value indexes its arrays with it before looking at the
    // kind, so it must be within 0 to 4 even then.
    int band = 0;
};

// The name part for each band, youngest first. The order must match the two arrays in value: index
// 2 is "1d_3d" here and oneToThreeDays there. A mismatch would still resolve each name but read
// another band's counters.
constexpr std::array<std::string_view, 5> bandKeys{"last_6h", "6h_1d", "1d_3d", "3d_7d", "older"};

// Builds the table on the first call and returns the same one afterwards. Initialization of a
// function-local static is thread-safe, and the table is const from then on, so concurrent lookups
// need no lock.
const std::unordered_map<std::string, Feature>& featureTable() {
    static const auto table = [] {
        std::unordered_map<std::string, Feature> t{
            {"active_day_fraction_3d", {Base::activeDayFraction3d}},
            {"active_day_fraction_7d", {Base::activeDayFraction7d}},
            {"anchor_depth", {Base::anchorDepth}},
            {"file_count", {Base::fileCount}},
            {"log_file_count", {Base::logFileCount}},
            {"log_total_size_bytes", {Base::logTotalSizeBytes}},
            {"n_folders", {Base::folderCount}},
            {"peak_to_mean_ratio_3d", {Base::peakToMeanRatio3d}},
            {"peak_to_mean_ratio_7d", {Base::peakToMeanRatio7d}},
            {"total_size_bytes", {Base::totalSizeBytes}},
        };
        // Adds 14 names for each of the five bands, 70 in all, to the 10 listed above. Band 3
        // yields "events_3d_7d" and "events_3d_7d_per_bucket", among others. In the per-bucket
        // names the band comes before the suffix.
        for (int band = 0; band < 5; ++band) {
            const std::string k(bandKeys[static_cast<std::size_t>(band)]);
            t.emplace("buckets_observed_" + k, Feature{Base::bucketsObserved, band});
            t.emplace("bytes_written_" + k, Feature{Base::bytesWritten, band});
            t.emplace("events_" + k, Feature{Base::events, band});
            t.emplace("events_" + k + "_per_bucket", Feature{Base::eventsPerBucket, band});
            t.emplace("writes_" + k, Feature{Base::writes, band});
            t.emplace("writes_" + k + "_per_bucket", Feature{Base::writesPerBucket, band});
            t.emplace("deletes_" + k, Feature{Base::deletes, band});
            t.emplace("deletes_" + k + "_per_bucket", Feature{Base::deletesPerBucket, band});
            t.emplace("renames_" + k, Feature{Base::renames, band});
            t.emplace("renames_" + k + "_per_bucket", Feature{Base::renamesPerBucket, band});
            t.emplace("log_events_" + k, Feature{Base::logEvents, band});
            t.emplace("log_writes_" + k, Feature{Base::logWrites, band});
            t.emplace("log_deletes_" + k, Feature{Base::logDeletes, band});
            t.emplace("log_renames_" + k, Feature{Base::logRenames, band});
        }
        return t;
    }();
    return table;
}

// Computes one feature in three steps: select the band's counters and bucket count, then let the
// kind decide which of them, or which field of the record, is used. For "writes_1d_3d_per_bucket"
// the band is 2, so perBucket receives the writes of oneToThreeDays and, by default, 8 buckets.
double value(Feature feature, const AnchorAggregateRecord& r, const BucketsObserved& b) {
    using FeatureTransforms::log1p;
    using FeatureTransforms::perBucket;
    // Holds addresses to avoid copying the counters; they are used only during this call, while
    // the record is alive.
    const EventCounters* bands[] = {&r.last6h(), &r.sixHoursToOneDay(), &r.oneToThreeDays(), &r.threeToSevenDays(),
                                    &r.older()};
    const std::int64_t observed[] = {b.last6h, b.sixHoursToOneDay, b.oneToThreeDays, b.threeToSevenDays, b.older};
    const EventCounters& c = *bands[feature.band];
    // Can be 0 for the older band, when there is no tracking origin or it is too recent. perBucket
    // is then handed a zero bucket count.
    const std::int64_t o = observed[feature.band];
    // Counts become doubles before any logarithm. Integers above 2^53 may be rounded in the
    // conversion.
    const auto d = [](auto x) { return static_cast<double>(x); };
    switch (feature.base) {
    case Base::activeDayFraction3d:
        return r.activeDayFraction3d();
    case Base::activeDayFraction7d:
        return r.activeDayFraction7d();
    case Base::anchorDepth:
        return d(r.anchorDepth());
    case Base::fileCount:
        return d(r.fileCount());
    case Base::logFileCount:
        return log1p(d(r.fileCount()));
    case Base::logTotalSizeBytes:
        return log1p(d(r.totalSizeBytes()));
    case Base::folderCount:
        return d(r.folderCount());
    case Base::peakToMeanRatio3d:
        return r.peakToMeanRatio3d();
    case Base::peakToMeanRatio7d:
        return r.peakToMeanRatio7d();
    case Base::totalSizeBytes:
        return d(r.totalSizeBytes());
    case Base::bucketsObserved:
        // The bucket count is a model input in its own right, not only a divisor.
        return d(o);
    case Base::bytesWritten:
        return d(c.bytesWritten);
    case Base::events:
        return d(c.events);
    case Base::eventsPerBucket:
        return perBucket(c.events, o);
    case Base::writes:
        return d(c.writes);
    case Base::writesPerBucket:
        return perBucket(c.writes, o);
    case Base::deletes:
        return d(c.deletes);
    case Base::deletesPerBucket:
        return perBucket(c.deletes, o);
    case Base::renames:
        return d(c.renames);
    case Base::renamesPerBucket:
        return perBucket(c.renames, o);
    case Base::logEvents:
        return log1p(d(c.events));
    case Base::logWrites:
        return log1p(d(c.writes));
    case Base::logDeletes:
        return log1p(d(c.deletes));
    case Base::logRenames:
        return log1p(d(c.renames));
    }
    // Each listed kind returns inside the switch, so this only gives the function a result for a
    // value outside the enumeration.
    return 0;
}

} // namespace

// Works name by name, so a manifest may be a subset, be in another order or repeat a name; an
// empty one gives an empty vector. An unknown name throws and discards the values gathered so far.
std::vector<double> build(const AnchorAggregateRecord& record, const BucketsObserved& bucketsObserved,
                          std::span<const std::string> manifest) {
    constexpr std::string_view categoryPrefix = "cat__";
    const auto& table = featureTable();
    std::vector<double> result;
    result.reserve(manifest.size());
    for (const auto& name : manifest) {
        // Category names are not in the table, so they are handled before the lookup.
        // "cat__Caches" leaves "Caches", which must match a raw value of AnchorCategory exactly,
        // including case.
        if (name.starts_with(categoryPrefix)) {
            const auto category = Platform::Foundation::fromRawValue<AnchorCategory>(
                std::string_view(name).substr(categoryPrefix.size()));
            if (!category) {
                throw FolderFeatureVectorError::unknownFeature(name);
            }
            // Gives 1 for the anchor's own category and 0 for another. A category left out of the
            // manifest is valid and simply has no input.
            result.push_back(*category == record.category() ? 1 : 0);
            continue;
        }
        const auto found = table.find(name);
        if (found == table.end()) {
            throw FolderFeatureVectorError::unknownFeature(name);
        }
        result.push_back(value(found->second, record, bucketsObserved));
    }
    return result;
}

} // namespace CapabilityFront::ColdFeatureVector
