/*
 * Runs the folder index store against a real database file in a temporary folder and checks what
 * its calls write, refuse and read back. The fixture opens and bootstraps a new store for each
 * test, and its helpers look at the raw rows beside the store's own getters. Folders enter through
 * upsertFolders or through appendEventBuckets, which also moves the checkpoint; deletion and
 * pruning then move or drop what was booked. The tests lean on three shared rules: a batch is
 * applied whole or not at all, a path covers only itself and what lies below its slash, and size
 * changes are booked only when an epoch is given.
 */
#include "FolderIndexTesting.hpp"

#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexDatabase.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderRecordMapper.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/database/RealHomeDirectory.hpp>

#include <Platform/SQLite/DatabaseError.hpp>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace CapabilityFront;
using CapabilityFront::Testing::TemporaryFolder;
using CapabilityFront::Testing::TestInfoProvider;
using CapabilityFront::Testing::testKeyText;
using Platform::Foundation::Data;
using Platform::Foundation::Date;
using Platform::SQLite::arguments;
using Platform::SQLite::Database;
using Platform::SQLite::DatabaseError;
using B = ExtensionBucket;

// The half second is deliberate in effect: the read-back test compares this date exactly, so
// storage must keep fractions.
const Date scannedAt = Date::fromTimeIntervalSince1970(1'700'000'000.5);

// With no on-disk size given, the size changes booked by the store follow the size argument. The
// byte figures stay absent unless a test passes them.
FolderScanRecord scan(const std::string& path, std::int64_t size = 0,
                      std::optional<std::map<ExtensionBucket, std::int64_t>> bytes = std::nullopt) {
    return FolderScanRecord(path, 1, 0, size, std::nullopt, 0, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                            ExtensionHistogram(), std::move(bytes));
}

// Puts the same number into the first two counters, so a test can follow both with one figure.
EventBucketDelta delta(const std::string& path, std::int64_t epoch, std::int64_t events,
                       std::int64_t bytesWritten = 0) {
    return EventBucketDelta(path, epoch, EventCounters{events, events, 0, 0, bytesWritten});
}

// GoogleTest builds a new fixture object for each test, so no rows, triggers or checkpoints carry
// over from one test to the next.
class FolderIndexRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The free-space callback reads the member through this on each call, so a test can change
        // available after the store has been opened.
        store = std::make_shared<FolderIndexDatabase>(std::make_shared<TestInfoProvider>(temporary.path()),
                                                      [this](const Platform::Foundation::URL&) { return available; });
        store->bootstrap();
    }

    /// The rows of a statement, each as its first column's integer, through the store's connection.
    std::vector<std::int64_t> integers(const std::string& sql,
                                       const Platform::SQLite::StatementArguments& values = {}) {
        return store->read([&](Database& db) {
            std::vector<std::int64_t> result;
            for (const auto& row : db.fetchAll(sql, values)) {
                result.push_back(*row[0].integer());
            }
            return result;
        });
    }
    std::vector<std::string> paths() {
        return store->read([](Database& db) {
            std::vector<std::string> all;
            // SQLite compares text by bytes unless told otherwise, so the expected lists put
            // "/a/b-c" before "/a/b.c".
            for (const auto& row : db.fetchAll("SELECT path FROM folders ORDER BY path")) {
                all.push_back(*row[0].text());
            }
            return all;
        });
    }
    /// A second connection on the file: what another process sees committed.
    std::shared_ptr<FolderIndexDatabase> reader() {
        return FolderIndexDatabase::openReadOnly(store->databaseURL(), Data::fromString(testKeyText));
    }
    // Returns -999 when the folder has no row for that bucket, which keeps a missing row apart
    // from a row whose changes cancel to 0. No test may therefore book a real change of -999.
    std::int64_t sizeDelta(const std::string& path, std::int64_t epoch) {
        const auto rows = integers("SELECT size_delta_bytes FROM folder_events WHERE folder_id = (SELECT id FROM "
                                   "folders WHERE path = ?) AND bucket_epoch = ?",
                                   arguments(path, epoch));
        return rows.empty() ? -999 : rows.front();
    }
    // Installs a trigger through the store's own write path, so that a later statement can be made
    // to fail in the middle of a batch.
    void failOn(const std::string& triggerSQL) {
        store->write([&](Database& db) { db.execute(triggerSQL); });
    }

    // Declared before the store so that it is destroyed after it: members go in reverse order, and
    // the database must be released before its folder is removed.
    TemporaryFolder temporary;
    // One tebibyte, enough that free space blocks nothing until the vacuum test lowers it.
    std::optional<std::uint64_t> available = std::uint64_t{1} << 40;
    std::shared_ptr<FolderIndexDatabase> store;
};

TEST(FolderRecordMapper, PathDepthAndParent) {
    // Depth counts the non-empty components, so doubled and trailing slashes add nothing: "a//b/"
    // has depth 2 and parent "a". A top-level absolute path has the parent "/", while a lone
    // relative name, the root and the empty path have none.
    const std::tuple<const char*, std::int64_t, std::optional<std::string>> cases[] = {
        {"/Users/a/b", 3, "/Users/a"}, {"/a/b/", 2, "/a"}, {"/a", 1, "/"},        {"/", 0, std::nullopt},
        {"a", 1, std::nullopt},        {"a//b/", 2, "a"},  {"", 0, std::nullopt}, {"/a//b", 2, "/a"},
    };
    for (const auto& [path, depth, parent] : cases) {
        EXPECT_EQ(FolderRecordMapper::pathDepth(path), depth) << path;
        EXPECT_EQ(FolderRecordMapper::parentPath(path), parent) << path;
    }
}

TEST_F(FolderIndexRowsTest, EmptyBatchesTouchNothingEvenWhenClosed) {
    // An empty batch must return before it reaches the connection, which is why it succeeds on a
    // closed store. The last line shows that a batch of one folder does throw there.
    store->close();
    EXPECT_TRUE(store->upsertFolders({}, scannedAt, 21600).empty());
    EXPECT_NO_THROW(store->savePredictions({}));
    EXPECT_NO_THROW(store->addSubtreesNeedingRescan({}));
    EXPECT_THROW(store->upsertFolders({scan("/a")}, scannedAt, std::nullopt), FolderIndexDatabaseError);
}

TEST_F(FolderIndexRowsTest, UpsertWritesParentsFirstAndReadsBackEveryField) {
    const std::string home = realHomeDirectoryPath();
    const std::string child = home + "/Documents/Notes";
    const std::string parent = home + "/Documents";
    ExtensionHistogram histogram;
    histogram[B::code] = 3;
    histogram[B::other] = 1;
    const FolderScanRecord full(child, 4, 2, 9000, 12288, 5000, Date::fromTimeIntervalSince1970(10.25),
                                Date::fromTimeIntervalSince1970(5), std::nullopt, Date::fromTimeIntervalSince1970(7),
                                histogram, std::map<ExtensionBucket, std::int64_t>{{B::code, 800}});
    // The child is passed before its parent on purpose of the test: its row needs the parent's id,
    // so the store has to order the batch itself and not trust the caller's order.
    const auto ids = store->upsertFolders({full, scan(parent, 100)}, scannedAt, std::nullopt);
    ASSERT_EQ(ids.size(), 2U);

    const auto record = store->folder(child);
    ASSERT_TRUE(record.has_value());
    // Only the code figure was given, yet all ten come back. Once a scan carries any byte figures,
    // the buckets it leaves out are stored as 0 and not as absent.
    std::map<ExtensionBucket, std::int64_t> allBytes;
    for (const auto bucket : allExtensionBuckets) {
        allBytes[bucket] = bucket == B::code ? 800 : 0;
    }
    const FolderScanRecord expectedScan(child, 4, 2, 9000, 12288, 5000, Date::fromTimeIntervalSince1970(10.25),
                                        Date::fromTimeIntervalSince1970(5), std::nullopt,
                                        Date::fromTimeIntervalSince1970(7), histogram, allBytes);
    EXPECT_EQ(*record, FolderRecord(ids.at(child), ids.at(parent), expectedScan, "~/Documents/Notes",
                                    EventCounters::zero(), std::nullopt, std::nullopt, scannedAt, 0));
    // The three components of ~/Documents/Notes are counted, tilde included, so the figure does
    // not vary with how deep the home folder lies.
    EXPECT_EQ(integers("SELECT feature_depth FROM folders WHERE path = ?", arguments(child)),
              std::vector<std::int64_t>{3});
    EXPECT_EQ(store->folderWithID(ids.at(parent))->scan().path(), parent);
    EXPECT_TRUE(integers("SELECT COUNT(*) FROM folder_events") == std::vector<std::int64_t>{0}) << "no epoch";
}

TEST_F(FolderIndexRowsTest, SizeChangesAreBookedInTheGivenBucket) {
    (void)store->upsertFolders({scan("/a", 10000)}, scannedAt, 21600);
    // A new folder counts from 0, so its whole size is booked as the first change.
    EXPECT_EQ(sizeDelta("/a", 21600), 10000);
    (void)store->upsertFolders({scan("/a", 10000)}, scannedAt, 43200);
    EXPECT_EQ(sizeDelta("/a", 43200), -999) << "an unchanged size creates no bucket row";
    (void)store->upsertFolders({scan("/a", 10000 - 4096)}, scannedAt, 43200);
    EXPECT_EQ(sizeDelta("/a", 43200), -4096);
    (void)store->upsertFolders({scan("/a", 10000)}, scannedAt, 43200);
    // The bucket holds -4096 from the shrink and gains +4096 here. The row stays with 0, where a
    // missing row would read -999.
    EXPECT_EQ(sizeDelta("/a", 43200), 0) << "two deltas of one bucket add up";
}

TEST_F(FolderIndexRowsTest, MissingByteFiguresReadAbsentUntilZeroed) {
    (void)store->upsertFolders({scan("/a"), scan("/a/b"), scan("/c")}, scannedAt, std::nullopt);
    EXPECT_FALSE(store->folder("/a/b")->scan().extensionBytes().has_value());
    // Works on the whole subtree, so /a/b is filled through its parent while /c keeps its absent
    // figures.
    store->zeroMissingExtensionBytes("/a");
    const auto bytes = store->folder("/a/b")->scan().extensionBytes();
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(bytes->size(), 10U);
    EXPECT_EQ(bytes->at(B::other), 0);
    EXPECT_FALSE(store->folder("/c")->scan().extensionBytes().has_value());
}

TEST_F(FolderIndexRowsTest, DeleteSubtreeSparesSiblingsAndBooksTheRemovedSize) {
    // The siblings are chosen around the slash in byte order: "-" and "." sort just before "/" and
    // letters sort after it. A plain prefix match on "/a/b" would take all three of them, and a
    // badly bounded range some of them.
    const std::vector<std::string> all = {"/a", "/a/b", "/a/b/c", "/a/b-c", "/a/b.c", "/a/bc"};
    std::vector<FolderScanRecord> records;
    for (const auto& path : all) {
        records.push_back(scan(path, 1000));
    }
    (void)store->upsertFolders(records, scannedAt, std::nullopt);
    store->appendEventBuckets({delta("/a/b/c", 21600, 2)}, FolderIndexCheckpoint("V", 1));
    store->savePredictions({FolderPredictionRecord("/a/b", "m", "1", "{}", scannedAt)});

    store->deleteSubtree("/a/b", 64800);
    EXPECT_EQ(paths(), (std::vector<std::string>{"/a", "/a/b-c", "/a/b.c", "/a/bc"}));
    // Both removed rows count, /a/b and /a/b/c with 1000 each, and the loss is booked on the
    // parent that stays.
    EXPECT_EQ(sizeDelta("/a", 64800), -2000);
    // The event row of /a/b/c and the prediction of /a/b must go together with their folders.
    EXPECT_EQ(integers("SELECT COUNT(*) FROM folder_events"), std::vector<std::int64_t>{1}) << "only /a's booking";
    EXPECT_EQ(integers("SELECT COUNT(*) FROM folder_predictions"), std::vector<std::int64_t>{0});

    store->deleteSubtree("/a/bc", std::nullopt);
    EXPECT_EQ(sizeDelta("/a", 64800), -2000) << "no epoch, no booking";

    (void)store->upsertFolders({scan("/", 5), scan("/x", 5)}, scannedAt, std::nullopt);
    // For the root only its own row goes: /a and /x stay although their paths begin with a slash.
    // Having no parent, it also leaves nothing to book on.
    store->deleteSubtree("/", 86400);
    EXPECT_EQ(paths(), (std::vector<std::string>{"/a", "/a/b-c", "/a/b.c", "/x"}));
}

TEST_F(FolderIndexRowsTest, Lookups) {
    (void)store->upsertFolders(
        {scan("/Users/A/Docs"), scan("/x/Photos"), scan("/x/photos"), scan("/a/b/c"), scan("/a/bc"), scan("/a")},
        scannedAt, std::nullopt);
    EXPECT_EQ(store->folderIgnoringCase("/users/a/docs")->scan().path(), "/Users/A/Docs");
    // /x/Photos and /x/photos differ only in case, so neither can be picked and the answer is
    // empty, not the first match.
    EXPECT_EQ(store->folderIgnoringCase("/x/PHOTOS"), std::nullopt) << "two rows match";
    EXPECT_EQ(store->folderIgnoringCase("/nothing"), std::nullopt);
    // "/a/b" has no row of its own but counts as present because /a/b/c lies below it. "/a/b/c/d"
    // shows that an existing ancestor is not enough.
    const std::pair<const char*, bool> under[] = {
        {"/a/b", true}, {"/a/bc", true}, {"/a/b/c/d", false}, {"/a", true}, {"/q", false}};
    for (const auto& [path, expected] : under) {
        EXPECT_EQ(store->hasFolder(path), expected) << path;
    }
    std::vector<std::string> subtree;
    for (const auto& record : store->folders("/a")) {
        subtree.push_back(record.scan().path());
    }
    EXPECT_EQ(subtree, (std::vector<std::string>{"/a", "/a/b/c", "/a/bc"}));
    EXPECT_EQ(store->folder("/none"), std::nullopt);
    EXPECT_EQ(store->folderCount(), 6);
    // The size is taken from the pages SQLite reports, so the expected value is page count times
    // page size.
    const auto pages = integers("PRAGMA page_count");
    const auto pageSize = integers("PRAGMA page_size");
    EXPECT_EQ(store->databaseSizeBytes(), static_cast<std::uint64_t>(pages.at(0) * pageSize.at(0)));
}

TEST_F(FolderIndexRowsTest, FailingStatementsLeaveTheFileAsItWas) {
    (void)store->upsertFolders({scan("/keep", 1)}, scannedAt, std::nullopt);
    store->appendEventBuckets({delta("/keep", 0, 3)}, FolderIndexCheckpoint("V", 5));
    // Each trigger breaks one of the three writing calls below: an upsert on the path /boom, an
    // append on bucket 666, and a prune that would lift a lifetime count above 100.
    failOn("CREATE TRIGGER no_boom BEFORE INSERT ON folders WHEN NEW.path = '/boom' BEGIN SELECT RAISE(ABORT, "
           "'boom'); END");
    failOn("CREATE TRIGGER no_bad_bucket BEFORE INSERT ON folder_events WHEN NEW.bucket_epoch = 666 BEGIN SELECT "
           "RAISE(ABORT, 'bad bucket'); END");
    failOn("CREATE TRIGGER no_big_fold BEFORE UPDATE OF lifetime_events ON folders WHEN NEW.lifetime_events > 100 "
           "BEGIN SELECT RAISE(ABORT, 'too many'); END");

    // /new and /new/boom are acceptable by themselves; they must vanish because /boom in the same
    // batch fails.
    EXPECT_THROW((void)store->upsertFolders({scan("/new", 7), scan("/new/boom"), scan("/boom")}, scannedAt, 21600),
                 DatabaseError);
    EXPECT_THROW(
        store->appendEventBuckets({delta("/keep", 21600, 1), delta("/keep", 666, 1)}, FolderIndexCheckpoint("V", 9)),
        DatabaseError);
    // Accepted only if the failed append left the checkpoint at 5. Had its 9 been kept, 6 would be
    // refused as stale. The 200 events then push the fold over the trigger's limit of 100.
    store->appendEventBuckets({delta("/other", 0, 200)}, FolderIndexCheckpoint("V", 6));
    EXPECT_THROW((void)store->pruneAndFoldEventBuckets(21600), DatabaseError);

    // A separate connection sees only committed data, so leftovers that the store's own connection
    // might still hold cannot hide a missing rollback.
    auto second = reader();
    EXPECT_EQ(second->folder("/new"), std::nullopt);
    EXPECT_EQ(second->folder("/new/boom"), std::nullopt);
    EXPECT_EQ(second->checkpoint(), FolderIndexCheckpoint("V", 6));
    const auto keep = second->folder("/keep");
    ASSERT_TRUE(keep.has_value());
    EXPECT_EQ(second->eventBuckets(keep->id(), std::nullopt).size(), 1U);
    EXPECT_EQ(second->eventBuckets(keep->id(), std::nullopt).front().counters().events, 3);
    // /keep alone would fold 3 events without trouble. It stays at 0 because the failure of /other
    // undoes the whole prune.
    EXPECT_EQ(keep->lifetimeCounters().events, 0) << "the prune folded nothing";
}

TEST_F(FolderIndexRowsTest, AppendCreatesRowsAddsCountersAndAdvancesTheCheckpoint) {
    // /a/b comes before /a and twice for the same bucket. The missing folders are created with the
    // right parent link, and the repeated bucket is summed: 2 + 3 events and 10 + 5 bytes.
    store->appendEventBuckets(
        {delta("/a/b", 43200, 2, 10), delta("/a", 21600, 1), delta("/a/b", 43200, 3, 5), delta("/a/b", 86400, 1)},
        FolderIndexCheckpoint("V", 100));
    const auto a = store->folder("/a");
    const auto b = store->folder("/a/b");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(b->parentID(), a->id());
    EXPECT_EQ(a->parentID(), std::nullopt) << "no row for /";
    // A folder first known through events gets byte figures of 0, unlike one upserted from a scan
    // without figures, which reads as absent.
    EXPECT_EQ(b->scan().extensionBytes()->at(B::code), 0);
    EXPECT_EQ(b->firstEventAt(), 43200);
    EXPECT_EQ(b->lastEventAt(), 86400);
    const auto buckets = store->eventBuckets(b->id(), std::nullopt);
    ASSERT_EQ(buckets.size(), 2U);
    EXPECT_EQ(buckets[0], EventBucketRecord(b->id(), 43200, EventCounters{5, 5, 0, 0, 15}, 0));
    // The lower bound is inclusive: asking from 86400 still returns the bucket that starts there.
    EXPECT_EQ(store->eventBuckets(b->id(), 86400).size(), 1U);

    // The same event id of 100 is accepted again; only a smaller one for the same volume is stale.
    store->appendEventBuckets({delta("/a/b", 0, 1), delta("/a/b", 21600, 1)}, FolderIndexCheckpoint("V", 100));
    EXPECT_EQ(store->folder("/a/b")->firstEventAt(), 0) << "moves only earlier";
    EXPECT_EQ(store->folder("/a/b")->lastEventAt(), 86400) << "moves only later";

    EXPECT_EQ(store->checkpoint(), FolderIndexCheckpoint("V", 100));
    try {
        store->appendEventBuckets({delta("/z", 0, 1)}, FolderIndexCheckpoint("V", 99));
        ADD_FAILURE() << "a smaller event id went through";
    } catch (const FolderIndexDatabaseError& error) {
        EXPECT_EQ(error, FolderIndexDatabaseError::staleCheckpoint());
    }
    // The refusal covers the whole call, so the folder row for /z must not have been created
    // either.
    EXPECT_EQ(store->folder("/z"), std::nullopt);
    store->appendEventBuckets({}, FolderIndexCheckpoint("W", 7));
    EXPECT_EQ(store->checkpoint(), FolderIndexCheckpoint("W", 7)) << "another volume may go lower";
}

TEST_F(FolderIndexRowsTest, ActivityWindows) {
    const std::int64_t now = 1'700'006'400; // not bucket-aligned on purpose; windows are not aligned either
    const std::int64_t day = 86400;
    // The deltas sit on the window edges, and each has its own power of ten or a 20, so a total
    // shows which ones were counted. /ab and /a-b share the prefix but are not below /a.
    store->appendEventBuckets({delta("/a", now + 21600, 1), delta("/a/b", now - 7 * day, 10),
                               delta("/a", now - 7 * day - 1, 100), delta("/a", now - 30 * day - 1, 1000),
                               delta("/a/b", now - 30 * day, 20), delta("/a", now - 91 * day - 1, 10000),
                               delta("/ab", now, 100000), delta("/a-b", now, 100000)},
                              FolderIndexCheckpoint("V", 1));
    // The extra 0.75 second must be dropped. If it were kept, the lower edge would move past now -
    // 7 days and lose the 10 events booked exactly there.
    const auto totals = store->activity("/a", Date::fromTimeIntervalSince1970(static_cast<double>(now) + 0.75));
    ASSERT_EQ(totals.size(), 3U);
    // 1 from the bucket after now plus 10 from exactly seven days back: the newest window has no
    // upper limit at now, and its lower edge is inclusive.
    EXPECT_EQ(totals[0], ActivityTotals({0, 6}, 11, 11, 0, 0));
    // 100 from one second before the seven-day edge plus 20 from exactly thirty days back.
    EXPECT_EQ(totals[1], ActivityTotals({7, 29}, 120, 120, 0, 0));
    // The 10,000 events lie one second beyond 91 days, so they fall outside the last window, whose
    // final day is counted in full.
    EXPECT_EQ(totals[2], ActivityTotals({30, 90}, 1000, 1000, 0, 0));
    const auto empty = store->activity("/nothing", Date::fromTimeIntervalSince1970(static_cast<double>(now)));
    EXPECT_EQ(empty[2], ActivityTotals({30, 90}, 0, 0, 0, 0));
}

TEST_F(FolderIndexRowsTest, Predictions) {
    (void)store->upsertFolders({scan("/r"), scan("/r/a"), scan("/r/a/b"), scan("/r-side")}, scannedAt, std::nullopt);
    const Date t1 = Date::fromTimeIntervalSince1970(1'800'000'000);
    // One prediction is kept per folder and model, so version 2 replaces version 1 for /r/a. The
    // entry for /unknown is dropped without an error and creates no folder.
    store->savePredictions(
        {FolderPredictionRecord("/r/a", "m", "1", "old", t1), FolderPredictionRecord("/unknown", "m", "1", "x", t1),
         FolderPredictionRecord("/r/a", "m", "2", "new", t1), FolderPredictionRecord("/r", "k", "1", "p", t1),
         FolderPredictionRecord("/r/a/b", "m", "2", "q", t1), FolderPredictionRecord("/r-side", "m", "2", "s", t1)});
    EXPECT_EQ(store->predictions("/r/a"), std::vector{FolderPredictionRecord("/r/a", "m", "2", "new", t1)});
    std::vector<std::string> order;
    for (const auto& p : store->predictionsInSubtree("/r")) {
        order.push_back(p.folderPath() + ":" + p.modelID());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"/r:k", "/r/a:m", "/r/a/b:m"}));

    const auto needing = [&](std::optional<std::ptrdiff_t> limit, std::optional<std::string> after) {
        std::vector<std::string> result;
        for (const auto& record : store->foldersNeedingPrediction("m", "2", limit, after)) {
            result.push_back(record.scan().path());
        }
        return result;
    };
    // /r has a prediction only from model k, so it still needs one from m. The others hold version
    // 2 of m, dated after their scan.
    EXPECT_EQ(needing(std::nullopt, std::nullopt), std::vector<std::string>{"/r"}) << "newer, current predictions";
    (void)store->upsertFolders({scan("/r/a")}, Date::fromTimeIntervalSince1970(1'800'000'001), std::nullopt);
    (void)store->upsertFolders({scan("/s1"), scan("/s2"), scan("/s3")}, scannedAt, std::nullopt);
    // /r/a returns because it was scanned one second after its prediction was made; the three new
    // folders have no prediction at all.
    EXPECT_EQ(needing(std::nullopt, std::nullopt), (std::vector<std::string>{"/r", "/r/a", "/s1", "/s2", "/s3"}));
    // The start path is exclusive and the limit applies after it, so a caller can page by passing
    // the last path it received.
    EXPECT_EQ(needing(2, std::string("/r/a")), (std::vector<std::string>{"/s1", "/s2"}));
}

TEST_F(FolderIndexRowsTest, RescanQueueAndRoots) {
    store->addSubtreesNeedingRescan({"/b", "/a", "/b"});
    store->addSubtreesNeedingRescan({"/a"});
    EXPECT_EQ(store->subtreesNeedingRescan(), (std::vector<std::string>{"/a", "/b"}));
    store->removeSubtreeNeedingRescan("/a");
    EXPECT_EQ(store->subtreesNeedingRescan(), std::vector<std::string>{"/b"});
    store->removeAllSubtreesNeedingRescan();
    EXPECT_TRUE(store->subtreesNeedingRescan().empty());

    const Date first = Date::fromTimeIntervalSince1970(100);
    store->upsertMonitoredRoot(MonitoredRootRecord("/home", true, false, first));
    // The flags are overwritten, but the date set first stays: /home keeps 100 when the new record
    // has none, and /data below keeps 5 when offered 9.
    store->upsertMonitoredRoot(MonitoredRootRecord("/home", false, true, std::nullopt));
    store->upsertMonitoredRoot(MonitoredRootRecord("/data", true, false, Date::fromTimeIntervalSince1970(5)));
    store->upsertMonitoredRoot(MonitoredRootRecord("/data", true, false, Date::fromTimeIntervalSince1970(9)));
    // Setting the flag on an unknown path must not create a root, so the list below still holds
    // just two.
    store->setNeedsRescan(true, "/not-a-root");
    store->setNeedsRescan(true, "/data");
    EXPECT_EQ(store->monitoredRoots(),
              (std::vector{MonitoredRootRecord("/data", true, true, Date::fromTimeIntervalSince1970(5)),
                           MonitoredRootRecord("/home", false, true, first)}));
}

TEST_F(FolderIndexRowsTest, PruneFoldsOldBucketsOnce) {
    EXPECT_EQ(store->pruneAndFoldEventBuckets(0), 0);
    (void)store->upsertFolders({scan("/a", 100)}, scannedAt, 0);
    (void)store->upsertFolders({scan("/a", 40)}, scannedAt, 21600);
    store->appendEventBuckets({delta("/a", 0, 3, 7), delta("/a", 21600, 4, 1), delta("/a", 43200, 5)},
                              FolderIndexCheckpoint("V", 1));
    // Buckets that start before the horizon are folded into the folder's lifetime counters and
    // removed; the result is the number of buckets folded. Here these are 0 and 21600, giving 3 +
    // 4 events and 7 + 1 bytes.
    EXPECT_EQ(store->pruneAndFoldEventBuckets(43200), 2);
    const auto a = store->folder("/a");
    EXPECT_EQ(a->lifetimeCounters(), (EventCounters{7, 7, 0, 0, 8}));
    EXPECT_EQ(a->lifetimeSizeDeltaBytes(), 40) << "+100 then -60";
    EXPECT_EQ(store->eventBuckets(a->id(), std::nullopt).size(), 1U) << "the bucket at the horizon stays";
    // A second run with the same horizon finds nothing, so events are not counted twice.
    EXPECT_EQ(store->pruneAndFoldEventBuckets(43200), 0);
    EXPECT_EQ(store->folder("/a")->lifetimeCounters().events, 7);
}

TEST_F(FolderIndexRowsTest, Statistics) {
    const auto emptyStats = store->indexStats(Date::fromTimeIntervalSince1970(1'700'000'000));
    EXPECT_EQ(emptyStats.folderRowCount(), 0);
    EXPECT_EQ(emptyStats.eventBucketRowCount(), 0);
    EXPECT_EQ(emptyStats.oldestBucketAt(), std::nullopt);
    EXPECT_EQ(emptyStats.lifetimeEventsTotal(), 0);
    EXPECT_EQ(emptyStats.lastFullScanAt(), std::nullopt);
    EXPECT_GT(emptyStats.databaseSizeBytes(), 0U);

    // now = 07:00 of a day: 24 h back is 07:00 (bucket 06:00), 25 h back is 06:00, same bucket; 31 h back is not.
    const std::int64_t midnight = 1'699'920'000; // a multiple of 86400
    const std::int64_t now = midnight + 7 * 3600;
    store->appendEventBuckets({delta("/recent", midnight - 86400 + 6 * 3600, 2), delta("/older", midnight - 86400, 3)},
                              FolderIndexCheckpoint("V", 1));
    store->write([](Database& db) {
        // One below the 64-bit maximum. The events still in buckets (2 and 3) are added to the
        // lifetime total, which would overflow, so the sum has to stop at the maximum.
        db.execute("UPDATE folders SET lifetime_events = 9223372036854775806 WHERE path = '/older'");
        // The leading space makes the stored text something other than a plain number, and such a
        // value reads as absent, not as 5.
        db.execute("INSERT OR REPLACE INTO app_state (key, value) VALUES ('last_journal_poll_at', ' 5')");
    });
    store->setLastRetentionPruneAt(Date::fromTimeIntervalSince1970(77));
    const auto stats = store->indexStats(Date::fromTimeIntervalSince1970(static_cast<double>(now)));
    EXPECT_EQ(stats.folderRowCount(), 2);
    EXPECT_EQ(stats.eventBucketRowCount(), 2);
    EXPECT_EQ(stats.oldestBucketAt(), Date::fromTimeIntervalSince1970(static_cast<double>(midnight - 86400)));
    // /recent sits in yesterday's 06:00 bucket, which holds the moment 24 hours back, so it counts
    // although it starts 25 hours ago. /older, from midnight, counts only in the seven-day figure.
    EXPECT_EQ(stats.foldersActiveLast24h(), 1);
    EXPECT_EQ(stats.foldersActiveLast7d(), 2);
    EXPECT_EQ(stats.lifetimeEventsTotal(), std::numeric_limits<std::int64_t>::max()) << "saturates";
    EXPECT_EQ(stats.lastJournalPollAt(), std::nullopt);
    EXPECT_EQ(stats.lastRetentionPruneAt(), Date::fromTimeIntervalSince1970(77));
}

TEST_F(FolderIndexRowsTest, VacuumGate) {
    // The long paths make the rows fill many pages, so deleting them all leaves free pages for the
    // vacuum to reclaim.
    std::vector<FolderScanRecord> records;
    for (int i = 0; i < 2000; ++i) {
        records.push_back(scan("/bulk/" + std::to_string(i) + std::string(200, 'x'), i));
    }
    (void)store->upsertFolders(records, scannedAt, std::nullopt);
    store->deleteSubtree("/bulk", std::nullopt);
    (void)store->read([](Database& db) { return db.fetchAll("PRAGMA wal_checkpoint(PASSIVE)"); });
    const std::uint64_t size = *store->databaseSizeBytes();
    const std::uint64_t free = *store->freePageBytes();
    ASSERT_GT(free, 0U);
    // The division may round up, and the fraction times the size would then exceed the free bytes.
    // Stepping down to the next smaller double until it does not gives a threshold that the free
    // space just meets.
    double exactFraction = static_cast<double>(free) / static_cast<double>(size);
    while (exactFraction * static_cast<double>(size) > static_cast<double>(free)) {
        exactFraction = std::nextafter(exactFraction, 0.0);
    }
    // Twice the size is the least free space accepted, so the two refusals that follow come from
    // the size and fraction limits alone.
    available = 2 * size;
    EXPECT_EQ(store->vacuumIfNeeded(size, 0.0), std::nullopt) << "exactly the minimum size";
    EXPECT_EQ(store->vacuumIfNeeded(0, static_cast<double>(free + 1024) / static_cast<double>(size)), std::nullopt);
    available = 2 * size - 1;
    EXPECT_EQ(store->vacuumIfNeeded(0, exactFraction), std::nullopt) << "one byte short of twice the size";
    // Unknown free space counts as a refusal, not as enough room.
    available = std::nullopt;
    EXPECT_EQ(store->vacuumIfNeeded(0, exactFraction), std::nullopt);
    available = 2 * size;
    // Each limit is now only just met: the size is one byte above the minimum, the free share
    // reaches the fraction, and the disk has exactly twice the size.
    const auto outcome = store->vacuumIfNeeded(size - 1, exactFraction);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->sizeBeforeBytes, size);
    EXPECT_LT(outcome->sizeAfterBytes, size);
    EXPECT_EQ(store->freePageBytes(), 0U);
    // The vacuum must also empty the write-ahead log; otherwise the space saved in the main file
    // would still be taken up beside it.
    EXPECT_EQ(std::filesystem::file_size(store->databaseURL().filePath().string() + "-wal"), 0U);
    EXPECT_EQ(store->indexStats(Date()).walSizeBytes(), 0U);
}

TEST_F(FolderIndexRowsTest, AppStateClearers) {
    store->setLastFullScanAt(scannedAt);
    store->setLastJournalPollAt(scannedAt);
    // Both dates are set first, so that clearing one shows whether the other survives.
    store->clearLastFullScanAt();
    EXPECT_EQ(store->lastFullScanAt(), std::nullopt);
    EXPECT_EQ(store->lastJournalPollAt(), scannedAt);
    store->clearLastJournalPollAt();
    EXPECT_EQ(store->lastJournalPollAt(), std::nullopt);
}

} // namespace
