/*
 * Turns one anchor's aggregate record into model inputs, one number for each requested name.
 * Totals for events, writes and deletes are summed over the five age bands, while renames, bytes
 * and zero-byte writes come from the record's event mix. The two sources keep separate event
 * totals, and each ratio divides by the total of its own source.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/features/ArchetypeFeatureVector.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/FeatureTransforms.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/FolderFeatureVectorError.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace CapabilityFront::ArchetypeFeatureVector {

const std::array<std::string_view, 8> pinnedManifest{
    "events_history_log1p",         "n_files_unique_log1p", "writes_ratio",          "unlinks_ratio",
    "events_per_day_history_log1p", "renames_ratio",        "bytes_per_event_log1p", "zero_byte_write_frac",
};

std::vector<double> build(const AnchorAggregateRecord& record, Platform::Foundation::Date now,
                          std::span<const std::string> manifest) {
    using FeatureTransforms::clampedRatio;
    using FeatureTransforms::log1p;
    std::int64_t events = 0;
    std::int64_t writes = 0;
    std::int64_t deletes = 0;
    for (const EventCounters* band : {&record.last6h(), &record.sixHoursToOneDay(), &record.oneToThreeDays(),
                                      &record.threeToSevenDays(), &record.older()}) {
        events += band->events;
        writes += band->writes;
        deletes += band->deletes;
    }
    const double nowSeconds = now.timeIntervalSince1970();
    // Without a first event the history starts at the current whole second, so its length falls to
    // the one-day minimum below.
    const double first = record.firstEventAt() ? static_cast<double>(*record.firstEventAt()) : std::trunc(nowSeconds);
    // The minimum of one day keeps a young anchor's rate from exploding and also covers a first
    // event later than now. With 30 events over 259200 seconds, the history is 3 days and the rate
    // 10 a day.
    const double historyDays = std::max(1.0, (nowSeconds - first) / 86400.0);
    const AnchorEventMix& mix = record.eventMix();

    std::vector<double> result;
    result.reserve(manifest.size());
    for (const auto& name : manifest) {
        double value = 0;
        if (name == "events_history_log1p") {
            value = log1p(static_cast<double>(events));
        } else if (name == "n_files_unique_log1p") {
            value = log1p(static_cast<double>(record.fileCount()));
        } else if (name == "writes_ratio") {
            value = clampedRatio(writes, events);
        } else if (name == "unlinks_ratio") {
            value = clampedRatio(deletes, events);
        } else if (name == "events_per_day_history_log1p") {
            value = log1p(static_cast<double>(events) / historyDays);
        } else if (name == "renames_ratio") {
            value = clampedRatio(mix.renames(), mix.events());
        } else if (name == "bytes_per_event_log1p") {
            // Zero events yield 0 instead of a division by zero, and a negative quotient is raised
            // to 0. For 4096 bytes over 4 events, log1p receives 1024.
            value =
                mix.events() == 0
                    ? 0
                    : log1p(std::max(0.0, static_cast<double>(mix.bytesWritten()) / static_cast<double>(mix.events())));
        } else if (name == "zero_byte_write_frac") {
            // Counts buckets, not events: the share of write buckets that were zero-byte ones.
            value = clampedRatio(mix.zeroByteWriteBuckets(), mix.writeBuckets());
        } else {
            // Failing here drops the partial result, so values can't silently shift against the
            // manifest's order.
            throw FolderFeatureVectorError::unknownFeature(name);
        }
        result.push_back(value);
    }
    return result;
}

} // namespace CapabilityFront::ArchetypeFeatureVector
