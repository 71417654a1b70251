/*
 * Checks the value types of the folder index without a database: how a moment maps to a six-hour
 * event bucket, how counters add, what makes two records equal, and how file extensions are sorted
 * into buckets and counted. Two small builders, scan and folder, supply one fixed record whose
 * arguments can be varied one at a time, so an inequality points to a single field. The extension
 * tests go from the bucket table to classify and then to the histogram.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/EventBucketDelta.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/EventBucketRecord.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/ExtensionHistogram.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/FolderIndexCheckpoint.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/FolderIndexStats.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/FolderPredictionRecord.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/FolderRecord.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/MonitoredRootRecord.hpp>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using namespace CapabilityFront;
using Platform::Foundation::Date;

const Date when = Date::fromTimeIntervalSince1970(1'715'430'600);

TEST(FolderIndexRecords, BucketOfAMoment) {
    struct Case {
        double seconds;
        std::int64_t bucket;
    };
    // A bucket is 21600 seconds long and is named by its start, so fractions are cut off and not
    // rounded: 21599.9 stays in bucket 0 while 21600 opens the next. In the last row 1,715,430,600
    // lies 1800 seconds past 79418 times 21600, which is 1,715,428,800.
    const Case cases[] = {{0, 0},
                          {21599, 0},
                          {21599.9, 0},
                          {21600, 21600},
                          {43199, 21600},
                          {5 * 3600 + 3599.9, 0},
                          {1'715'430'600, 1'715'428'800}};
    for (const auto& c : cases) {
        EXPECT_EQ(eventBucketEpoch(Date::fromTimeIntervalSince1970(c.seconds)), c.bucket) << c.seconds;
    }
}

TEST(FolderIndexRecords, CountersAdd) {
    const EventCounters c{5, 3, 1, 1, 4096};
    EXPECT_EQ(EventCounters::zero() + c, c);
    EXPECT_EQ(c + EventCounters({1, 2, 3, 4, 5}), EventCounters({6, 5, 4, 5, 4101}));
    EventCounters changing = c;
    changing.writes += 1;
    EXPECT_NE(changing, c);
}

// The three sizes (10,000, 12,288 and 8,000) all differ, so a getter that returned the wrong one
// would show up.
FolderScanRecord scan(std::string path = "/Users/ada/Projects",
                      std::optional<std::map<ExtensionBucket, std::int64_t>> bytes = std::nullopt,
                      std::optional<std::int64_t> onDisk = 12'288) {
    return FolderScanRecord(std::move(path), 3, 1, 10'000, onDisk, 8'000, when, when, std::nullopt, when,
                            ExtensionHistogram({{ExtensionBucket::code, 3}}), std::move(bytes));
}

FolderRecord folder(std::optional<Date> scannedAt = when, EventCounters lifetime = {}) {
    return FolderRecord(7, 1, scan(), "~/Projects", lifetime, 21600, 43200, scannedAt, -512);
}

TEST(FolderIndexRecords, EqualityComparesEveryField) {
    EXPECT_EQ(folder(), folder());
    // Doubles near 1.7 billion are about 0.24 microseconds apart, so a shift of one microsecond
    // survives in the date and must count as a difference.
    EXPECT_NE(folder(), folder(when.addingTimeInterval(1e-6)));
    EXPECT_NE(folder(), folder(std::nullopt));
    EXPECT_NE(folder(), folder(when, EventCounters{1, 0, 0, 0, 0}));
    // Absent byte figures are not the same as an empty map, so the optional itself takes part in
    // the comparison.
    EXPECT_NE(scan(), scan("/Users/ada/Projects", std::map<ExtensionBucket, std::int64_t>{}));
    // The same accented path in composed and decomposed Unicode form must compare equal, although
    // the bytes differ.
    EXPECT_EQ(scan("/Users/ada/R\u00E9sum\u00E9s"), scan("/Users/ada/Re\u0301sume\u0301s"));
    // The anchor path comes from the fourth argument and not from the scan, whose path is still
    // /Users/ada/Projects.
    EXPECT_EQ(
        FolderRecord(7, std::nullopt, scan(), "~/a", {}, std::nullopt, std::nullopt, std::nullopt, 0).anchorPath(),
        "~/a");

    // The on-disk size wins when it is present, even when it is 0; only an absent one falls back
    // to the 10,000 given before it.
    EXPECT_EQ(scan().userFacingSizeBytes(), 12'288);
    EXPECT_EQ(scan("/p", std::nullopt, 0).userFacingSizeBytes(), 0);
    EXPECT_EQ(scan("/p", std::nullopt, std::nullopt).userFacingSizeBytes(), 10'000);

    EXPECT_EQ(EventBucketDelta("/p", 21600, {1, 1, 0, 0, 9}), EventBucketDelta("/p", 21600, {1, 1, 0, 0, 9}));
    EXPECT_NE(EventBucketRecord(1, 0, {}, 0), EventBucketRecord(1, 0, {}, 1));
    EXPECT_NE(MonitoredRootRecord("/Users/ada", true, false, std::nullopt),
              MonitoredRootRecord("/Users/ada", true, false, when));
    // This is 2^64 - 1, the largest unsigned 64-bit value, which a signed event id could not hold.
    EXPECT_EQ(FolderIndexCheckpoint("UUID-1", 18'446'744'073'709'551'615u),
              FolderIndexCheckpoint("UUID-1", 18'446'744'073'709'551'615u));
    const auto stats = [](std::optional<Date> oldest) {
        return FolderIndexStats(2, 0, oldest, std::nullopt, 1, 1, 2, 40, 4096, 0, 0, when, when, std::nullopt);
    };
    EXPECT_EQ(stats(std::nullopt), stats(std::nullopt));
    EXPECT_NE(stats(std::nullopt), stats(when));
    EXPECT_NE(FolderPredictionRecord("/p", "cold", "1", "{}", when),
              FolderPredictionRecord("/p", "cold", "2", "{}", when));
}

TEST(ExtensionBuckets, RawValuesAndTable) {
    // The raw names stand in the order of allExtensionBuckets, and the column names are built from
    // them, so reordering or renaming a bucket breaks this table.
    const char* raw[] = {"code", "document",   "media_image", "media_video", "media_audio",
                         "text", "compressed", "system",      "app",         "other"};
    // The table sizes add up to the 134 checked below. The last bucket, other, lists no extensions
    // because classify falls back to it.
    const std::size_t counts[] = {40, 14, 16, 9, 9, 23, 12, 10, 1, 0};
    std::size_t total = 0;
    for (std::size_t index = 0; index < allExtensionBuckets.size(); ++index) {
        const auto bucket = allExtensionBuckets[index];
        EXPECT_EQ(Platform::Foundation::rawValue(bucket), raw[index]);
        EXPECT_EQ(Platform::Foundation::fromRawValue<ExtensionBucket>(raw[index]), bucket);
        EXPECT_EQ(extensions(bucket).size(), counts[index]) << raw[index];
        EXPECT_EQ(extensionCountColumns()[index], std::string("ext_") + raw[index]);
        EXPECT_EQ(extensionBytesColumns()[index], std::string("bytes_") + raw[index]);
        for (const auto& extension : extensions(bucket)) {
            // Since classify gives one answer for each extension, this also fails if an extension
            // is listed under two buckets.
            EXPECT_EQ(classify(extension), bucket) << extension;
        }
        total += extensions(bucket).size();
    }
    EXPECT_EQ(total, 134u);
    // Raw values are matched exactly, unlike extensions, which ignore case.
    EXPECT_FALSE(Platform::Foundation::fromRawValue<ExtensionBucket>("Media_Image"));
}

TEST(ExtensionBuckets, Classify) {
    struct Case {
        const char* extension;
        ExtensionBucket bucket;
    };
    // Only the whole extension without its dot is looked up, so ".jpg" and "tar.gz" fall to other
    // although "jpg" and "gz" are known.
    const Case cases[] = {
        {"JPG", ExtensionBucket::mediaImage},  {"Jpg", ExtensionBucket::mediaImage},
        {"jpg", ExtensionBucket::mediaImage},  {"DSYM", ExtensionBucket::system},
        {"dSYM", ExtensionBucket::system},     {"dsym", ExtensionBucket::system},
        {"", ExtensionBucket::other},          {"jpeg2", ExtensionBucket::other},
        {".jpg", ExtensionBucket::other},      {"tar.gz", ExtensionBucket::other},
        {"gz", ExtensionBucket::compressed},   {"makefile", ExtensionBucket::code},
        {"MakeFile", ExtensionBucket::code},   {"\u212AEXT", ExtensionBucket::system}, // a Kelvin sign lower-cases to k
        {"caf\u00E9", ExtensionBucket::other}, {"averyveryverylongextension", ExtensionBucket::other},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(classify(c.extension), c.bucket) << c.extension;
    }
}

TEST(ExtensionBuckets, ClassifiesFromManyThreadsAtOnce) {
    std::vector<std::thread> threads;
    // Sized before the threads start and never resized, so each thread writes only its own element
    // and needs no lock; the totals are read after all joins.
    std::vector<int> wrong(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t, &wrong] {
            for (int i = 0; i < 2000; ++i) {
                wrong[t] +=
                    classify(i % 2 ? "PNG" : "swift") != (i % 2 ? ExtensionBucket::mediaImage : ExtensionBucket::code);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong, std::vector<int>(8, 0));
}

TEST(ExtensionHistograms, CountsAndSums) {
    ExtensionHistogram set;
    set[ExtensionBucket::code] = 3;
    const ExtensionHistogram given({{ExtensionBucket::code, 3}});
    EXPECT_EQ(given, set);
    EXPECT_EQ(given.totalCount(), 3);
    EXPECT_EQ(given.nonZeroBucketCount(), 1);
    EXPECT_EQ(given[ExtensionBucket::app], 0);

    // A negative count lowers the total (-2 + 5 = 3) but its bucket is not counted as non-zero, so
    // that count covers positive buckets only.
    ExtensionHistogram negative;
    negative[ExtensionBucket::text] = -2;
    negative[ExtensionBucket::app] = 5;
    EXPECT_EQ(negative[ExtensionBucket::text], -2);
    EXPECT_EQ(negative.totalCount(), 3);
    EXPECT_EQ(negative.nonZeroBucketCount(), 1);

    ExtensionHistogram counted;
    // Case is folded, so "md" and "MD" both land in text, and the empty extension is counted under
    // other instead of being skipped.
    for (const char* extension : {"md", "MD", "zip", ""}) {
        counted.count(extension);
    }
    EXPECT_EQ(counted,
              ExtensionHistogram(
                  {{ExtensionBucket::text, 2}, {ExtensionBucket::compressed, 1}, {ExtensionBucket::other, 1}}));
}

} // namespace
