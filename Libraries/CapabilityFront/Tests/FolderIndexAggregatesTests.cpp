/*
 * Checks the folder and anchor aggregates twice: as generated SQL text against golden files, and
 * as records read back from a real index in a temporary folder. The fixture fills that index with
 * event buckets placed on the band limits, one scanned folder without events, and lifetime
 * counters set by hand. Each expected number follows from these rows and the fixed current time,
 * so changing a row in SetUp changes the sums, fractions and ratios in several tests.
 */
#include "FolderIndexTesting.hpp"

#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexDatabase.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexSQL.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using namespace CapabilityFront;
using CapabilityFront::Testing::TemporaryFolder;
using CapabilityFront::Testing::TestInfoProvider;
using Platform::Foundation::Date;
using Platform::SQLite::Database;

// A file that cannot be opened yields an empty string, so a missing golden file shows up as a
// failed comparison. Binary mode keeps line endings as they are.
std::string goldenText(const std::string& name) {
    std::ifstream file(std::string(RUVO_TEST_DIR "/Golden/") + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

/// The three scopes' texts of one statement, each under a header line.
std::string scopedTexts(FolderIndexSQL::Statement (*build)(Date, const FolderAggregateScope&)) {
    // The fraction has to be dropped before the time enters the text, otherwise it would be
    // 1700010001 after rounding.
    const Date now = Date::fromTimeIntervalSince1970(1'700'010'000.9);
    std::string text;
    for (const auto& [name, scope] :
         {std::pair{"folder", FolderAggregateScope::folder("/p")},
          std::pair{"anchor", FolderAggregateScope::anchor("/p")}, std::pair{"all", FolderAggregateScope::all()}}) {
        const auto statement = build(now, scope);
        // The number of bound values goes into the header so that a change in the bindings shows
        // as well as one in the text.
        text += "-- " + std::string(name) + " (" + std::to_string(statement.values.size()) + " values)\n" +
                statement.text + "\n";
    }
    return text;
}

TEST(FolderIndexSQL, AggregateTextsMatchTheGoldenFiles) {
    const std::pair<const char*, std::string> cases[] = {
        {"FolderBandedAggregates.sql", scopedTexts([](Date now, const FolderAggregateScope& scope) {
             // scopedTexts takes a plain function pointer with two parameters, so this lambda
             // captures nothing and fixes the third argument.
             return FolderIndexSQL::folderBandedAggregates(now, scope, true);
         })},
        {"AnchorEventMix.sql", scopedTexts(&FolderIndexSQL::anchorEventMix)},
        {"AnchorAggregates.sql", scopedTexts(&FolderIndexSQL::anchorAggregates)},
    };
    for (const auto& [file, text] : cases) {
        // With the variable set, the file is written first and then compared with itself. The
        // temporary stream is closed at the end of its statement, before goldenText reads the
        // file.
        if (std::getenv("RUVO_UPDATE_GOLDEN")) {
            std::ofstream(std::string(RUVO_TEST_DIR "/Golden/") + file, std::ios::binary) << text;
        }
        EXPECT_EQ(text, goldenText(file)) << file;
    }
    // -0.5 must become -1; cutting off the fraction would give 0.
    EXPECT_EQ(FolderIndexSQL::folderBandedAggregates(Date::fromTimeIntervalSince1970(-0.5), FolderAggregateScope::all(),
                                                     false)
                      .text.find("(-1 - bucket_epoch)") != std::string::npos,
              true)
        << "now is floored, also before 1970";
}

class FolderIndexAggregatesTest : public ::testing::Test {
protected:
    static constexpr std::int64_t midnight = 1'700'006'400; // a multiple of 86400
    // Three hours past midnight UTC, so a bucket 21600 s old already lies on the previous calendar
    // day.
    static constexpr std::int64_t now = midnight + 3 * 3600;
    // The extra half second must not make a bucket older: one at exactly 21600 s would otherwise
    // be judged at 21600.5.
    const Date nowDate = Date::fromTimeIntervalSince1970(static_cast<double>(now) + 0.5);
    const std::string anchor = "/v/w/x/y/z";
    const std::string deep = "/v/w/x/y/z/deep";

    void SetUp() override {
        store = std::make_shared<FolderIndexDatabase>(std::make_shared<TestInfoProvider>(temporary.path()));
        store->bootstrap();
        const auto at = [](std::int64_t age, std::int64_t events, std::int64_t writes, std::int64_t bytes,
                           const std::string& path) {
            // Each bucket carries one rename and no deletes, so the rename sum shows how many
            // buckets went into a band.
            return EventBucketDelta(path, now - age, EventCounters{events, writes, 0, 1, bytes});
        };
        // The ages hit the limits 0, 21600 and 604800. The bucket at -1 lies in the future and its
        // 100 events would stand out in any sum. The one at 259199 has a write but no events.
        store->appendEventBuckets({at(0, 2, 2, 100, anchor), at(21600, 2, 2, 0, anchor), at(172800, 8, 8, 0, anchor),
                                   at(250000, 4, 4, 0, anchor), at(604800, 5, 5, 0, anchor),
                                   at(-1, 100, 100, 0, anchor), at(259199, 0, 1, 0, anchor), at(100, 2, 0, 0, "/other"),
                                   at(30000, 2, 0, 0, "/other"), at(100000, 8, 0, 0, "/other")},
                                  FolderIndexCheckpoint("V", 1));
        (void)store->upsertFolders(
            {FolderScanRecord(deep, 3, 0, 700, 900, 0, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                              ExtensionHistogram({{ExtensionBucket::text, 3}}), std::nullopt)},
            nowDate, std::nullopt);
        // These counters have no bucket of their own; they should turn up in the older band.
        store->write([&](Database& db) {
            db.execute("UPDATE folders SET lifetime_events = 10, lifetime_renames = 2 WHERE path = ?",
                       Platform::SQLite::arguments(anchor));
        });
    }

    // Declared before the store, so the store is destroyed first, while its folder object still
    // exists.
    TemporaryFolder temporary;
    std::shared_ptr<FolderIndexDatabase> store;
};

TEST_F(FolderIndexAggregatesTest, FolderBands) {
    const auto records = store->folderBandedAggregates(nowDate, FolderAggregateScope::all());
    ASSERT_EQ(records.size(), 3U);
    EXPECT_EQ(records[0].path(), "/other");
    // The mean is 12 / 3 = 4 and the peak is 8.
    EXPECT_EQ(records[0].peakToMeanRatio3d(), 2.0) << "buckets of 2, 2 and 8 events";

    const auto& a = records[1];
    EXPECT_EQ(a.path(), anchor);
    EXPECT_EQ(a.featureDepth(), 5);
    // The future bucket is left out; with it there would be 102 events.
    EXPECT_EQ(a.last6h(), (EventCounters{2, 2, 0, 1, 100}));
    EXPECT_EQ(a.sixHoursToOneDay(), (EventCounters{2, 2, 0, 1, 0})) << "exactly 21600 s old";
    // 8 + 4 events from two buckets. Counting the event-less one would give 13 writes and 3
    // renames.
    EXPECT_EQ(a.oneToThreeDays(), (EventCounters{12, 12, 0, 2, 0})) << "the event-less bucket counts nowhere";
    EXPECT_EQ(a.threeToSevenDays(), EventCounters::zero());
    // 5 + 10 events and 1 + 2 renames; the lifetime update touched no writes.
    EXPECT_EQ(a.older(), (EventCounters{15, 5, 0, 3, 0})) << "exactly 604800 s old, plus the lifetime counters";
    // The buckets at 0, 21600, 172800 and 250000 s fall on four different days, and 4 / 3 is cut
    // to 1.
    EXPECT_EQ(a.activeDayFraction3d(), 1.0) << "four UTC days within 259200 s are capped";
    EXPECT_DOUBLE_EQ(a.activeDayFraction7d(), 4.0 / 7.0);
    // Buckets of 2, 2, 8 and 4 events have a mean of 4 and a peak of 8.
    EXPECT_EQ(a.peakToMeanRatio3d(), 2.0);
    EXPECT_EQ(a.firstEventAt(), now - 604800);

    const auto& d = records[2];
    EXPECT_EQ(d.path(), deep);
    EXPECT_EQ(d.older(), EventCounters::zero());
    EXPECT_EQ(d.activeDayFraction3d(), 0.0);
    EXPECT_EQ(d.peakToMeanRatio7d(), 0.0);
    // The scan recorded 700 and 900 bytes; the record must carry the first.
    EXPECT_EQ(d.totalSizeBytes(), 700) << "the logical size";
    EXPECT_EQ(d.extensionHistogram()[ExtensionBucket::text], 3);
    EXPECT_EQ(d.firstEventAt(), std::nullopt);

    EXPECT_TRUE(store->folderBandedAggregates(nowDate, FolderAggregateScope::folder("/nope")).empty());
    EXPECT_EQ(store->folderBandedAggregates(nowDate, FolderAggregateScope::folder(deep)).size(), 1U);
}

TEST_F(FolderIndexAggregatesTest, AnchorAggregatesAndEventMix) {
    const auto records = store->anchorAggregates(nowDate);
    ASSERT_EQ(records.size(), 2U);
    EXPECT_EQ(records[0].anchorPath(), "/other");
    const auto& a = records[1];
    EXPECT_EQ(a.anchorPath(), anchor);
    EXPECT_EQ(a.category(), AnchorCategory::unknown);
    EXPECT_EQ(a.anchorDepth(), 5);
    // The anchor itself and the folder below it.
    EXPECT_EQ(a.folderCount(), 2);
    EXPECT_EQ(a.oneToThreeDays().events, 12);
    EXPECT_EQ(a.older().events, 15);
    // The folder fractions are averaged: (1 + 0) / 2. The same halving gives 2 / 7 and a peak
    // ratio of 1.0 below.
    EXPECT_EQ(a.activeDayFraction3d(), 0.5) << "the folder without buckets counts 0";
    EXPECT_DOUBLE_EQ(a.activeDayFraction7d(), 2.0 / 7.0);
    EXPECT_EQ(a.peakToMeanRatio3d(), 1.0);
    EXPECT_EQ(a.fileCount(), 3);
    EXPECT_EQ(a.totalSizeBytes(), 700);
    EXPECT_EQ(a.firstEventAt(), now - 604800);
    // Six bucket times up to now (the future one left out), the event-less one with a write included.
    EXPECT_EQ(a.eventMix(), AnchorEventMix(21, 6, 100, 6, 5));

    const auto scoped = store->anchorAggregates(nowDate, FolderAggregateScope::anchor(anchor));
    ASSERT_EQ(scoped.size(), 1U);
    // Narrowing the scope must select the record without changing its values.
    EXPECT_EQ(scoped[0], a);

    // The folder rows remain, so the anchor still has a record, but its mix falls back to zeros.
    store->write([&](Database& db) { db.execute("DELETE FROM folder_events"); });
    EXPECT_EQ(store->anchorAggregates(nowDate, FolderAggregateScope::anchor(anchor))[0].eventMix(),
              AnchorEventMix(0, 0, 0, 0, 0));
}

TEST_F(FolderIndexAggregatesTest, EnumerationStopsAtTheBodysError) {
    int calls = 0;
    EXPECT_THROW(store->enumerateFolderBandedAggregates(nowDate,
                                                        [&](const FolderBandedAggregateRecord&) {
                                                            ++calls;
                                                            throw std::runtime_error("stop");
                                                        }),
                 std::runtime_error);
    // Three folders would be delivered; the exception ends the enumeration at the first and
    // reaches the caller unchanged.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(store->folderCount(), 3) << "the store is usable afterwards";
}

} // namespace
