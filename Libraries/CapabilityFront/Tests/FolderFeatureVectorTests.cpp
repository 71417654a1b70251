/*
 * Checks how an anchor's aggregate record becomes a list of doubles, one for each requested
 * feature name and in the order of those names. sampleRecord and emptyRecord supply the input,
 * names turns literals or a pinned manifest into the request, and the results are compared with
 * values worked out by hand. The cold vector also takes the count of buckets observed, whereas the
 * archetype vector takes the current time and derives the days of history from the first event.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/features/ArchetypeFeatureVector.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/ColdFeatureVector.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/FeatureTransforms.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/FolderFeatureVectorError.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace CapabilityFront;
using Platform::Foundation::Date;

/// Every band and field holds a different value so that a feature reading the wrong one shows.
AnchorAggregateRecord sampleRecord(AnchorCategory category = AnchorCategory::caches,
                                   std::optional<std::int64_t> firstEventAt = std::nullopt,
                                   AnchorEventMix mix = AnchorEventMix(10, 2, 4096, 8, 2)) {
    // The tens digit of a counter gives its band, newest first, and the units digit its field in
    // the order events, writes, deletes, renames, bytes. So 14 can only be the renames of six
    // hours to one day.
    return AnchorAggregateRecord("~/Library/Caches/x", category, 4, 7, EventCounters{1, 2, 3, 4, 5},
                                 EventCounters{11, 12, 13, 14, 15}, EventCounters{21, 22, 23, 24, 25},
                                 EventCounters{31, 32, 33, 34, 35}, EventCounters{41, 42, 43, 44, 45}, 0.25, 0.5, 3.5,
                                 2.5, 9, 1000, firstEventAt, mix);
}

AnchorAggregateRecord emptyRecord() {
    // With zero events, bytes and buckets, each ratio built from this record has a zero
    // denominator.
    return AnchorAggregateRecord("~", AnchorCategory::userDir, 1, 0, {}, {}, {}, {}, {}, 0, 0, 0, 0, 0, 0, std::nullopt,
                                 AnchorEventMix(0, 0, 0, 0, 0));
}

std::vector<std::string> names(std::initializer_list<const char*> list) {
    return {list.begin(), list.end()};
}

// string_view converts to std::string only explicitly, which the vector's range constructor does
// for each element.
template <std::size_t N> std::vector<std::string> names(const std::array<std::string_view, N>& list) {
    return {list.begin(), list.end()};
}

TEST(FeatureTransforms, RatiosAndPerBucket) {
    using namespace FeatureTransforms;
    // A zero denominator gives 0 instead of infinity, and other results are held within 0 to 1.
    EXPECT_EQ(clampedRatio(1, 0), 0);
    EXPECT_EQ(clampedRatio(1, 4), 0.25);
    EXPECT_EQ(clampedRatio(5, 4), 1);
    EXPECT_EQ(clampedRatio(-1, 4), 0);
    // Zero buckets also give 0, but there is no upper cap: 5 / 2 stays 2.5.
    EXPECT_EQ(perBucket(5, 0), 0);
    EXPECT_EQ(perBucket(5, 2), 2.5);
    // Qualified because the C library's log1p from <cmath> may be visible under the same bare
    // name.
    EXPECT_DOUBLE_EQ(FeatureTransforms::log1p(1048576), std::log(1048577.0));
}

TEST(BucketsObserved, OlderCountsWholeBucketsBeyondSevenDays) {
    const Date now = Date::fromTimeIntervalSince1970(2'000'000'000);
    const auto before = [&](double seconds) { return std::optional(now.addingTimeInterval(-seconds)); };
    // The first four counts are the band lengths in six-hour buckets: 6, 18, 48 and 96 hours give
    // 1, 3, 8 and 16. Without a first event the older band has 0.
    EXPECT_EQ(BucketsObserved(now, std::nullopt), BucketsObserved(1, 3, 8, 16, 0));
    EXPECT_EQ(BucketsObserved(now, before(604800)).older, 0);
    EXPECT_EQ(BucketsObserved(now, before(604800 + 21600)).older, 1);
    // 21540 s beyond the seven days is a minute short of a bucket and is rounded down to 0.
    EXPECT_EQ(BucketsObserved(now, before(604800 + 21540)).older, 0);
}

TEST(ColdFeatureVector, ValuesFollowTheManifestInAnyOrder) {
    const BucketsObserved observed(1, 3, 8, 16, 4);
    // The order is deliberately mixed and n_folders appears twice, so a duplicate name must yield
    // its value again.
    const auto manifest =
        names({"events_older_per_bucket", "log_renames_6h_1d", "n_folders", "buckets_observed_older",
               "bytes_written_3d_7d", "writes_1d_3d_per_bucket", "anchor_depth", "deletes_last_6h", "cat__Caches",
               "cat__Logs", "log_total_size_bytes", "peak_to_mean_ratio_7d", "n_folders"});
    // Per-bucket values divide by the matching observed count: 41 older events over 4 buckets, 22
    // writes over 8.
    const std::vector<double> expected{41.0 / 4, std::log1p(14),   7,   4, 35, 22.0 / 8, 4, 3, 1,
                                       0,        std::log1p(1000), 2.5, 7};
    const auto values = ColdFeatureVector::build(sampleRecord(), observed, manifest);
    ASSERT_EQ(values.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_DOUBLE_EQ(values[i], expected[i]) << manifest[i];
    }
    EXPECT_TRUE(ColdFeatureVector::build(sampleRecord(), observed, {}).empty());
    // With no older buckets observed the 41 older events give 0, not a division by zero.
    EXPECT_EQ(
        ColdFeatureVector::build(sampleRecord(), BucketsObserved(1, 3, 8, 16, 0), names({"events_older_per_bucket"})),
        std::vector<double>{0});
}

TEST(ColdFeatureVector, PinnedManifestAndCategories) {
    const auto pinned = names(ColdFeatureVector::pinnedManifest);
    const BucketsObserved observed;
    EXPECT_EQ(ColdFeatureVector::build(sampleRecord(), observed, pinned).size(), 93u);

    // The pinned manifest has no column for this category, so its category columns are all 0.
    const auto frameworks = ColdFeatureVector::build(sampleRecord(AnchorCategory::frameworks), observed, pinned);
    for (std::size_t i = 0; i < pinned.size(); ++i) {
        if (pinned[i].starts_with("cat__")) {
            EXPECT_EQ(frameworks[i], 0) << pinned[i];
        }
    }
    // The name is still known when asked for directly, although it is not pinned.
    EXPECT_EQ(ColdFeatureVector::build(sampleRecord(AnchorCategory::frameworks), observed, names({"cat__Frameworks"})),
              std::vector<double>{1});
}

TEST(ColdFeatureVector, UnknownNamesCarryTheExactName) {
    // Near misses: wrong case, an empty category, a wrong suffix, and a name that only the
    // archetype vector knows.
    for (const char* name : {"cat__caches", "cat__", "Events_last_6h", "events_last_6h_per_day", "writes_ratio"}) {
        // A valid name comes first, so the error has to carry the second one.
        try {
            (void)ColdFeatureVector::build(sampleRecord(), BucketsObserved(), names({"events_last_6h", name}));
            ADD_FAILURE() << name;
        } catch (const FolderFeatureVectorError& error) {
            EXPECT_EQ(error, FolderFeatureVectorError::unknownFeature(name));
            EXPECT_EQ(error.name(), name);
        }
    }
}

TEST(ArchetypeFeatureVector, ValuesFromBandTotalsAndEventMix) {
    const Date now = Date::fromTimeIntervalSince1970(1'000'000);
    const auto record = sampleRecord(AnchorCategory::caches, 1'000'000 - 4 * 86400);
    // E = 105, W = 110, D = 115 over the five bands.
    const auto values = ArchetypeFeatureVector::build(record, now, names(ArchetypeFeatureVector::pinnedManifest));
    // W / E and D / E exceed 1 and are clamped. The history is 4 days, hence 105 / 4. The event
    // mix gives 2 / 10 = 0.2, 4096 / 10 = 409.6 bytes per event and 2 / 8 = 0.25.
    const std::vector<double> expected{std::log1p(105),   std::log1p(9), 1, 1, std::log1p(105.0 / 4), 0.2,
                                       std::log1p(409.6), 0.25};
    ASSERT_EQ(values.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_DOUBLE_EQ(values[i], expected[i]) << ArchetypeFeatureVector::pinnedManifest[i];
    }
}

TEST(ArchetypeFeatureVector, EdgeCases) {
    const Date now = Date::fromTimeIntervalSince1970(1'000'000.75);
    const auto all = names(ArchetypeFeatureVector::pinnedManifest);
    // Zero denominators must not leak a NaN or an infinity into the vector.
    EXPECT_EQ(ArchetypeFeatureVector::build(emptyRecord(), now, all), std::vector<double>(8, 0));

    const auto perDay = names({"events_per_day_history_log1p"});
    const double oneDay = std::log1p(105);
    // No first event, and a first event in the future, both give one day of history.
    EXPECT_DOUBLE_EQ(ArchetypeFeatureVector::build(sampleRecord(), now, perDay)[0], oneDay);
    EXPECT_DOUBLE_EQ(ArchetypeFeatureVector::build(sampleRecord(AnchorCategory::caches, 2'000'000), now, perDay)[0],
                     oneDay);

    // One event with 1048576 bytes: the divisor is the mix's event count, not the 105 events of
    // the bands.
    const auto heavy = sampleRecord(AnchorCategory::caches, std::nullopt, AnchorEventMix(1, 0, 1048576, 0, 0));
    EXPECT_DOUBLE_EQ(ArchetypeFeatureVector::build(heavy, now, names({"bytes_per_event_log1p"}))[0],
                     std::log1p(1048576));

    // Four events and no writes, so the ratio is 0 / 4.
    const auto noWrites =
        AnchorAggregateRecord("~", AnchorCategory::userDir, 1, 0, EventCounters{4, 0, 0, 0, 0}, {}, {}, {}, {}, 0, 0, 0,
                              0, 0, 0, std::nullopt, AnchorEventMix(0, 0, 0, 0, 0));
    EXPECT_EQ(ArchetypeFeatureVector::build(noWrites, now, names({"writes_ratio"}))[0], 0);

    // cat__Caches belongs to the cold vector; a valid name before it does not prevent the throw.
    EXPECT_THROW((void)ArchetypeFeatureVector::build(sampleRecord(), now, names({"writes_ratio", "cat__Caches"})),
                 FolderFeatureVectorError);
}

} // namespace
