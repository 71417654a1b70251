/*
 * Exercises the polling of a file-event journal into the folder index, from the stored checkpoint
 * to counters, rescan marks, deletions, re-read rows and the new checkpoint. Most tests put a
 * FolderIndexJournalPoller between a scripted journal and a real database that records the calls
 * it receives, so they can check both the returned outcome and what was stored. The fixture stores
 * checkpoint 10 before each test and numbers its events from 11, so a poll sees them as new. One
 * further test runs scanner and poller over real file changes, and the last feeds the event
 * aggregator directly.
 */
#include "FolderIndexTesting.hpp"
#include "FolderScanTesting.hpp"

#include <CapabilityFront/FolderIntelligenceIndexing/FolderIndexScanner.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexDatabase.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/journal/FileEventJournalReader.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/journal/FolderIndexJournalPoller.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/running/IndexPathPolicy.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/running/IndexWorkCancelled.hpp>

#include <Platform/FileEvents/FileEventHistory.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>

namespace {

using namespace CapabilityFront;
using CapabilityFront::Testing::TemporaryFolder;
using CapabilityFront::Testing::TestInfoProvider;
using CapabilityFront::Testing::writeFile;
using Platform::Foundation::Date;
using Outcome = FolderIndexJournalPoller::PollOutcome;
using Paths = std::vector<std::string>;
namespace F = JournalEventFlags;
namespace fs = std::filesystem;

/// A journal that replays a scripted history.
class ScriptedJournal final : public FSEventsJournalReading {
public:
    // Lies above the identifiers the record helper hands out, so a checkpoint of 100 in a result
    // shows a jump to the current identifier rather than to the last replayed event.
    std::uint64_t current = 100;
    std::string uuid = "VOLUME-1";
    std::vector<FSEventsJournalRecord> records;
    // When set, replaces the value replayEvents returns; 5 against a stored checkpoint of 10 plays
    // a journal that ends before the checkpoint.
    std::optional<std::uint64_t> replayResult;
    bool failVolume = false;
    bool failReplay = false;
    // Counts calls, also those that throw, so zero proves the poller stopped before asking for
    // history.
    int replays = 0;

    [[nodiscard]] std::uint64_t currentEventID() override { return current; }
    [[nodiscard]] std::string volumeUUID(const std::string&) override {
        if (failVolume) {
            throw std::runtime_error("no volume");
        }
        return uuid;
    }
    // Hands over the newer records in script order, not sorted, and returns the largest identifier
    // delivered: with since 10 and records 11 and 12 it returns 12. When nothing is newer it
    // returns current.
    std::uint64_t replayEvents(const std::vector<std::string>&, std::uint64_t since,
                               const RecordHandler& handler) override {
        ++replays;
        if (failReplay) {
            throw std::runtime_error("no history");
        }
        std::uint64_t largest = 0;
        for (const auto& record : records) {
            if (record.eventID > since) {
                largest = std::max(largest, record.eventID);
                handler(record);
            }
        }
        return replayResult.value_or(largest != 0 ? largest : current);
    }
};

/// The real index, recording what the poller appends and marks, and failing on request at one operation.
class RecordingDatabase final : public FolderIndexDatabase {
public:
    using FolderIndexDatabase::FolderIndexDatabase;
    // Filled only after the base call returned, so it lists deltas that were really stored. An
    // append without deltas leaves no trace here.
    std::vector<EventBucketDelta> appended;
    Paths marked;
    // One entry per call, empty lists included, so a test can tell a call without paths from no
    // call.
    std::vector<Paths> subtreeLists;
    Paths deleted;
    // Names the operation that is to throw, using the literals the overrides pass to fail. A name
    // none of them uses, such as volume, lets the database calls through.
    std::string failAt;

    // Each override calls this first, so a requested failure leaves both the real index and the
    // recorded lists untouched.
    void fail(const std::string& operation) {
        if (failAt == operation) {
            throw FolderIndexDatabaseError::executionFailed(operation);
        }
    }
    void appendEventBuckets(const std::vector<EventBucketDelta>& deltas,
                            const FolderIndexCheckpoint& checkpoint) override {
        fail("append");
        FolderIndexDatabase::appendEventBuckets(deltas, checkpoint);
        appended.insert(appended.end(), deltas.begin(), deltas.end());
    }
    void setNeedsRescan(bool needsRescan, const std::string& path) override {
        fail("mark");
        marked.push_back(path);
        FolderIndexDatabase::setNeedsRescan(needsRescan, path);
    }
    void addSubtreesNeedingRescan(const std::vector<std::string>& paths) override {
        fail("subtrees");
        subtreeLists.push_back(paths);
        FolderIndexDatabase::addSubtreesNeedingRescan(paths);
    }
    void deleteSubtree(const std::string& path, std::optional<std::int64_t> epoch) override {
        fail("delete");
        deleted.push_back(path);
        FolderIndexDatabase::deleteSubtree(path, epoch);
    }
    std::unordered_map<std::string, std::int64_t> upsertFolders(const std::vector<FolderScanRecord>& records,
                                                                Date scannedAt,
                                                                std::optional<std::int64_t> epoch) override {
        fail("upsert");
        return FolderIndexDatabase::upsertFolders(records, scannedAt, epoch);
    }
    void setLastJournalPollAt(Date date) override {
        fail("pollTime");
        FolderIndexDatabase::setLastJournalPollAt(date);
    }
};

// Two enabled roots, one nested in the other, show how an event below both is handled. Database,
// journal and policy are shared by the pollers of one test, so state passes from one poll to the
// next through them.
class FolderIndexJournalPollerTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(h + "/proj");
        database->bootstrap();
        database->upsertMonitoredRoot(MonitoredRootRecord(h, true, false, Date::fromTimeIntervalSince1970(1)));
        database->upsertMonitoredRoot(
            MonitoredRootRecord(h + "/proj", true, false, Date::fromTimeIntervalSince1970(1)));
        // Appending no deltas stores a bare checkpoint: identifier 10 on the volume the journal
        // reports by default. Without it a poll would do nothing.
        database->appendEventBuckets({}, FolderIndexCheckpoint("VOLUME-1", 10));
    }

    // Builds a new poller over the shared state each time. The clock and the size lookup capture
    // the fixture, so a change to now or sizes takes effect even after the poller exists. A path
    // missing from sizes has no known size and adds no bytes.
    FolderIndexJournalPoller poller() {
        return FolderIndexJournalPoller(
            database, journal, nullptr, h, policy, [this] { return now; },
            [this](const std::string& path) -> std::optional<std::int64_t> {
                if (auto size = sizes.find(path); size != sizes.end()) {
                    return size->second;
                }
                return std::nullopt;
            });
    }
    Outcome poll(std::function<bool()> isCancelled = [] { return false; }) { return poller().poll(isCancelled); }
    // Numbers events by their place in the script: the first gets 11, one past the stored
    // checkpoint, the eleventh 21. A test that clears the records and polls again must set newer
    // identifiers itself.
    void record(const std::string& path, std::uint32_t flags) {
        journal->records.push_back({path, 11 + journal->records.size(), flags});
    }
    Paths rows() {
        Paths paths;
        for (const FolderRecord& row : database->folders(h)) {
            paths.push_back(row.scan().path());
        }
        return paths;
    }

    // Members are built in this order and depend on it: the paths come from temporary, policy
    // needs h, and epoch needs now. On teardown the order is reversed, so the database pointer is
    // released before the temporary folder.
    TemporaryFolder temporary;
    std::string h = (temporary.path() / "home").string();
    std::shared_ptr<RecordingDatabase> database =
        std::make_shared<RecordingDatabase>(std::make_shared<TestInfoProvider>(temporary.path() / "db"));
    std::shared_ptr<ScriptedJournal> journal = std::make_shared<ScriptedJournal>();
    std::shared_ptr<IndexPathPolicy> policy = std::make_shared<IndexPathPolicy>(h, std::nullopt, nullptr);
    // The fraction matters: tests compare the stored poll time with this value, so it must survive
    // the round trip through the database.
    Date now = Date::fromTimeIntervalSince1970(1'700'000'123.7);
    std::int64_t epoch = eventBucketEpoch(now);
    std::map<std::string, std::int64_t> sizes;
};

// Shows two ways of having nothing to do. With both roots disabled, the one enabled root left lies
// outside the home folder and is not polled; the second part has a usable root but no checkpoint.
// Either way the outcome is empty, no history is asked for and no poll time is stored.
TEST_F(FolderIndexJournalPollerTest, WithoutRootsOrCheckpointNothingHappens) {
    database->upsertMonitoredRoot(MonitoredRootRecord(h, false, false, std::nullopt));
    database->upsertMonitoredRoot(MonitoredRootRecord(h + "/proj", false, false, std::nullopt));
    database->upsertMonitoredRoot(MonitoredRootRecord(temporary.path().string() + "/elsewhere", true, false, {}));
    EXPECT_EQ(poll(), Outcome{});
    EXPECT_EQ(journal->replays, 0);
    EXPECT_EQ(database->lastJournalPollAt(), std::nullopt);

    TemporaryFolder other;
    // A second database is needed because SetUp has already given the first one a checkpoint.
    auto fresh = std::make_shared<RecordingDatabase>(std::make_shared<TestInfoProvider>(other.path()));
    fresh->bootstrap();
    fresh->upsertMonitoredRoot(MonitoredRootRecord(h, true, false, std::nullopt));
    EXPECT_EQ(
        FolderIndexJournalPoller(fresh, journal, nullptr, h, policy, [this] { return now; }).poll([] { return false; }),
        Outcome{});
    EXPECT_EQ(journal->replays, 0);
    EXPECT_EQ(fresh->lastJournalPollAt(), std::nullopt);
}

// Event identifiers can only be compared on the volume that issued them, so the stored 10 is
// useless once the volume differs. The poller skips the replay, marks both roots and stores the
// new volume with the current identifier, 100. The recorded event is not delivered; finding its
// effect is left to the rescan.
TEST_F(FolderIndexJournalPollerTest, AnotherVolumeMarksEveryRootAndJumpsToTheCurrentIdentifier) {
    journal->uuid = "VOLUME-2";
    record(h + "/proj/a.txt", F::itemCreated);
    Outcome expected;
    expected.rootsMarkedForRescan = {h, h + "/proj"};
    expected.advancedTo = FolderIndexCheckpoint("VOLUME-2", 100);
    EXPECT_EQ(poll(), expected);
    EXPECT_EQ(journal->replays, 0);
    EXPECT_EQ(database->checkpoint(), FolderIndexCheckpoint("VOLUME-2", 100));
    // Jumping ahead still counts as a completed poll, so its time is stored.
    EXPECT_EQ(database->lastJournalPollAt(), now);
    EXPECT_TRUE(database->appended.empty());
}

// Three of the eleven events count. a.c gives one event, one write and 70 bytes, b.c one event,
// c.c two events with a delete and a rename: together 4, 1, 1, 1 and 70. The others fall on a
// root, under an excluded folder or outside the roots, or carry no counted flag.
TEST_F(FolderIndexJournalPollerTest, CountsItemEventsOnTheirFolderInTheCurrentBucket) {
    fs::create_directories(h + "/proj/src");
    sizes[h + "/proj/src/a.c"] = 70;
    record(h + "/proj/src/a.c", F::itemCreated | F::itemModified);
    record(h + "/proj/src/b.c", F::itemInodeMetaMod);
    record(h + "/proj/src/c.c", F::itemRemoved | F::itemRenamed);
    record(h + "/proj/src/", 0x4000);
    record(h + "/direct.txt", F::itemCreated);
    record(h + "/proj/direct.txt", F::itemModified);
    record(h + "/proj", F::itemInodeMetaMod | F::itemIsDir);
    record(h + "/proj/.git/index", F::itemModified);
    record(h + "/proj/src/.Trash/x", F::itemModified);
    record(h + "/proj/src/d.c", 0x10);
    record(temporary.path().string() + "/outside/x", F::itemModified);

    Outcome outcome = poll();
    // The poll time lies 15,323 seconds into a bucket of 21,600 seconds, so rounding down gives
    // 1,699,984,800.
    EXPECT_EQ(epoch, 1'699'984'800) << "the start of the six-hour bucket of the poll";
    EXPECT_EQ(outcome.replayedEventCount, 11);
    EXPECT_EQ(outcome.bucketDeltaCount, 1);
    EXPECT_EQ(outcome.refreshedFolderCount, 1);
    // Eleven records numbered from 11 end at 21. The checkpoint also moves past the events that
    // were not counted, so they are not replayed again.
    EXPECT_EQ(outcome.advancedTo, FolderIndexCheckpoint("VOLUME-1", 21));
    EXPECT_EQ(database->appended,
              (std::vector<EventBucketDelta>{EventBucketDelta(h + "/proj/src", epoch, EventCounters{4, 1, 1, 1, 70})}))
        << "created and modified is one write; a metadata change is one event; src/ itself counts on a root: nowhere";
    EXPECT_EQ(database->checkpoint(), FolderIndexCheckpoint("VOLUME-1", 21));
    EXPECT_EQ(rows(), (Paths{h + "/proj/src"}));
    EXPECT_EQ(database->lastJournalPollAt(), now);
    // proj is a root of the run, so the policy would still know it as one if the poller had left
    // the run open.
    EXPECT_FALSE(policy->isMonitoredRoot(h + "/proj")) << "the run ended";
}

// File events of one folder meet directory events on it in the same counters; inside a bundle they count for the
// bundle, and a file named like a bundle counts for itself.
TEST_F(FolderIndexJournalPollerTest, FileAndFolderEventsShareTheirFolderCounters) {
    fs::create_directories(h + "/proj/Tool.app/Contents");
    fs::create_directories(h + "/proj/src");
    // This write and the removal of MacOS below both climb to Tool.app: two events, one write, one
    // delete. No size is known for the file, so the bytes stay 0.
    record(h + "/proj/Tool.app/Contents/Info.plist", F::itemModified);
    record(h + "/proj/src/x", F::itemInodeMetaMod);
    // y is a directory, yet its event counts on src beside those of the files x and z, which makes
    // three events, one of them the delete of z.
    record(h + "/proj/src/y", F::itemInodeMetaMod | F::itemIsDir);
    record(h + "/proj/src/Helper.app", F::itemRenamed);
    record(h + "/proj/src/z", F::itemRemoved);
    record(h + "/proj/Tool.app/Contents/MacOS", F::itemRemoved);
    (void)poll();
    EXPECT_EQ(database->appended, (std::vector<EventBucketDelta>{
                                      EventBucketDelta(h + "/proj/Tool.app", epoch, EventCounters{2, 1, 1, 0, 0}),
                                      EventBucketDelta(h + "/proj/src", epoch, EventCounters{3, 0, 1, 0, 0}),
                                      EventBucketDelta(h + "/proj/src/Helper.app", epoch, EventCounters{1, 0, 0, 1, 0}),
                                  }));
}

// Lists history that cannot be turned into counters. Events that cast doubt on a whole root mark
// both roots, those about a folder below a root mark that subtree, raised to its bundle if it lies
// in one, and those on unrelated or excluded paths mark nothing.
TEST_F(FolderIndexJournalPollerTest, UntrustedHistoryMarksRootsAndSubtrees) {
    fs::create_directories(h + "/proj/Tool.app/Contents");
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::uint32_t>> records;
        Paths roots;
        Paths subtrees;
    };
    const Case cases[] = {
        {"wrapped identifiers", {{"/anything", F::eventIDsWrapped | F::itemCreated}}, {h, h + "/proj"}, {}},
        {"mount inside a root", {{h + "/proj/mnt", 0x40}}, {h, h + "/proj"}, {}},
        {"unmount above the roots", {{temporary.path().string(), F::unmount}}, {h, h + "/proj"}, {}},
        {"root changed, unrelated", {{"/unrelated", F::rootChanged}}, {}, {}},
        {"must scan inside a repository", {{h + "/proj/r/.git/objects", F::mustScanSubDirs}}, {}, {}},
        {"must scan inside a bundle", {{h + "/proj/Tool.app/Contents", F::kernelDropped}}, {}, {h + "/proj/Tool.app"}},
        {"must scan an excluded path", {{h + "/.Trash/x", F::mustScanSubDirs}}, {}, {}},
        {"dropped on the home folder", {{h, F::userDropped}}, {h, h + "/proj"}, {}},
        {"outermost subtrees only",
         {{h + "/a", F::mustScanSubDirs}, {h + "/a/b", F::mustScanSubDirs}, {h + "/proj/c", F::mustScanSubDirs}},
         {},
         {h + "/a", h + "/proj/c"}},
    };
    for (const Case& c : cases) {
        // The same journal and database serve all cases, so the script and the recorded calls must
        // be cleared for a case to see just its own.
        journal->records.clear();
        database->marked.clear();
        database->subtreeLists.clear();
        // Gives each case its own range of identifiers: the first polls from checkpoint 10 with
        // events at 11, the third from 2010 with events at 2011. The checkpoint is overwritten to
        // match, so what the previous poll left there does not matter.
        const auto base = static_cast<std::uint64_t>(10 + 1000 * (&c - cases));
        database->appendEventBuckets({}, FolderIndexCheckpoint("VOLUME-1", base));
        for (const auto& [path, flags] : c.records) {
            // The events of a case share one identifier. The journal compares it with the
            // checkpoint only, so each of them is still delivered.
            journal->records.push_back({path, base + 1, flags});
        }
        Outcome outcome = poll();
        EXPECT_EQ(outcome.rootsMarkedForRescan, c.roots) << c.name;
        EXPECT_EQ(outcome.subtreesMarkedForRescan, c.subtrees) << c.name;
        EXPECT_EQ(database->marked, c.roots) << c.name;
        EXPECT_EQ(database->subtreeLists, (std::vector<Paths>{c.subtrees})) << "one call, also when empty: " << c.name;
        EXPECT_EQ(outcome.bucketDeltaCount, 0) << c.name;
    }
}

// Fifty is the most subtrees one poll keeps apart. With 51 the list is given up and the roots
// holding them are marked instead; the folders lie below both h and its nested root, so both are
// marked.
TEST_F(FolderIndexJournalPollerTest, MoreThanFiftySubtreesCollapseIntoTheirRoot) {
    for (int count : {50, 51}) {
        journal->records.clear();
        database->subtreeLists.clear();
        // For 50 the checkpoint is 50010 and the events are 50011; for 51 they are 51010 and
        // 51011, so the second round is newer than the first.
        database->appendEventBuckets({}, FolderIndexCheckpoint("VOLUME-1", 10 + 1000 * count));
        for (int i = 0; i < count; ++i) {
            journal->records.push_back(
                {h + "/proj/d" + std::to_string(i), static_cast<std::uint64_t>(11 + 1000 * count), F::mustScanSubDirs});
        }
        Outcome outcome = poll();
        if (count == 50) {
            EXPECT_EQ(outcome.subtreesMarkedForRescan.size(), 50u);
            EXPECT_TRUE(outcome.rootsMarkedForRescan.empty());
        } else {
            EXPECT_TRUE(outcome.subtreesMarkedForRescan.empty());
            EXPECT_EQ(outcome.rootsMarkedForRescan, (Paths{h, h + "/proj"})) << "every root holding one";
        }
    }
}

// Deleting old covers inner as well. proj is a monitored root and is kept although its removal was
// reported. gone has no directory event of its own: the removal of its file f makes it a changed
// folder, and the re-read does not find it on disk.
TEST_F(FolderIndexJournalPollerTest, RemovedDirectoriesAreDeletedOnceThroughTheirOutermostPath) {
    fs::create_directories(h + "/proj/keep");
    (void)database->upsertFolders(
        {FolderScanRecord(h + "/proj/old", 0, 0, 10, std::nullopt, 0, {}, {}, {}, {}, {}, {}),
         FolderScanRecord(h + "/proj/old/inner", 0, 0, 10, std::nullopt, 0, {}, {}, {}, {}, {}, {}),
         FolderScanRecord(h + "/proj/gone", 0, 0, 10, std::nullopt, 0, {}, {}, {}, {}, {}, {})},
        now, std::nullopt);
    // The inner folder is reported before its parent, yet only the parent is deleted, so the
    // removals must be gathered before the first deletion.
    record(h + "/proj/old/inner", F::itemRemoved | F::itemIsDir);
    record(h + "/proj/old", F::itemRemoved | F::itemIsDir);
    record(h + "/proj", F::itemRemoved | F::itemIsDir);
    record(h + "/proj/gone/f", F::itemRemoved);
    Outcome outcome = poll();
    EXPECT_EQ(database->deleted, (Paths{h + "/proj/old", h + "/proj/gone"}))
        << "nested once; a root never; a vanished changed folder too";
    // keep exists on disk but has no row either, because no event named it or anything in it.
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(outcome.refreshedFolderCount, 0);
}

// The replay ends at 5, before the stored 10, so the history cannot be a continuation of the
// checkpoint. The event still counts as replayed, but its counters are dropped, both roots are
// marked and the checkpoint moves to the current identifier, 100.
TEST_F(FolderIndexJournalPollerTest, AStaleCheckpointRebasesAndDropsTheCounters) {
    record(h + "/proj/src/a.c", F::itemModified);
    journal->replayResult = 5;
    Outcome expected;
    expected.replayedEventCount = 1;
    expected.rootsMarkedForRescan = {h, h + "/proj"};
    expected.advancedTo = FolderIndexCheckpoint("VOLUME-1", 100);
    EXPECT_EQ(poll(), expected);
    EXPECT_EQ(database->checkpoint(), FolderIndexCheckpoint("VOLUME-1", 100));
    EXPECT_TRUE(database->appended.empty());
    // Reads the mark back from the index, so it is known to be stored and not just reported.
    EXPECT_TRUE(database->monitoredRoots().at(0).needsRescan());
}

// The fifth question falls between the two folders, so a has been read and b has not. The row of a
// must be stored before the exception leaves the poller, while the poll time stays unset because
// the poll did not finish.
TEST_F(FolderIndexJournalPollerTest, CancellationWhileRereadingWritesBackWhatWasRead) {
    fs::create_directories(h + "/proj/a");
    fs::create_directories(h + "/proj/b");
    record(h + "/proj/a", F::itemCreated | F::itemIsDir);
    record(h + "/proj/b", F::itemCreated | F::itemIsDir);
    int calls = 0;
    // Asked before the volume, after the replay, after the deletions, then before each changed folder.
    EXPECT_THROW(poll([&] { return ++calls == 5; }), IndexWorkCancelled);
    EXPECT_EQ(rows(), (Paths{h + "/proj/a"}));
    // Buckets and checkpoint were stored before the re-reading began. The next poll therefore
    // starts after event 12 and does not count these two events twice.
    EXPECT_EQ(database->checkpoint(), FolderIndexCheckpoint("VOLUME-1", 12)) << "buckets and checkpoint stay";
    EXPECT_EQ(database->lastJournalPollAt(), std::nullopt);
}

// A run left open would keep its roots in the policy, so the poller must end it on every way out,
// exceptions included. Each round makes one operation throw and then asks the policy whether proj
// is still a root.
TEST_F(FolderIndexJournalPollerTest, EveryFailureAfterTheRunBeganEndsTheRun) {
    fs::create_directories(h + "/proj/a");
    record(h + "/proj/a", F::itemCreated | F::itemIsDir);
    record(h + "/proj/x", F::itemRemoved | F::itemIsDir);
    record(h + "/proj/m", F::mustScanSubDirs);
    int failures = 0;
    for (const char* operation : {"volume", "replay", "mark", "subtrees", "append", "delete", "upsert", "pollTime"}) {
        // These two operations fail in the journal, the other six in the database through failAt.
        journal->failVolume = std::string(operation) == "volume";
        journal->failReplay = std::string(operation) == "replay";
        database->failAt = operation;
        // The three recorded events mark no root, so setNeedsRescan would not be reached. A drop
        // on the home folder marks both; the record is taken out again below so that later rounds
        // run without it.
        if (std::string(operation) == "mark") {
            journal->records.push_back({h, 13, F::userDropped});
        }
        try {
            (void)poll();
        } catch (const std::exception&) {
            ++failures;
        }
        EXPECT_FALSE(policy->isMonitoredRoot(h + "/proj")) << operation;
        if (std::string(operation) == "mark") {
            journal->records.pop_back();
        }
    }
    // An operation the poller never reached would not throw, and the check in its round would
    // prove nothing. Eight failures show that each one was reached.
    EXPECT_EQ(failures, 8);
}

// Runs the whole chain without scripted parts: files are scanned into the index, changed on disk,
// and the changes polled from a real event history.
TEST(FolderIndexJournalPollerOnHistory, RealFileEventsBecomeCountersRowsAndDeletions) {
    TemporaryFolder temporary;
    const std::string h = (temporary.path() / "home").string();
    writeFile(h + "/docs/existing.txt", 3);
    writeFile(h + "/docs/gone.txt", 3);
    writeFile(h + "/old/inner/f", 3);
    auto database = std::make_shared<FolderIndexDatabase>(std::make_shared<TestInfoProvider>(temporary.path() / "db"));
    database->bootstrap();
    auto policy = std::make_shared<IndexPathPolicy>(h, std::nullopt, nullptr);
    // The history asks the policy which paths to leave out, so journal and index agree on what is
    // excluded.
    auto history = std::make_shared<Platform::FileEvents::FileEventHistory>(
        h, [policy](const std::string& path) { return policy->isExcluded(path); });
    auto journal = std::make_shared<FileEventJournalReader>(history);
    Date now = Date::fromTimeIntervalSince1970(1'700'000'000);
    // Captures now by reference, so setting it later moves the time for scanner and poller alike.
    auto clock = [&] { return now; };
    database->upsertMonitoredRoot(MonitoredRootRecord(h, true, false, std::nullopt));
    // Must run before the files change: it fills the rows and leaves the checkpoint the poll
    // starts from, without which the poller would do nothing.
    FolderIndexScanner scanner(database, journal, nullptr, h, policy, 500, clock);
    (void)scanner.scan(FolderIndexScanScope::allEnabledRoots, [] { return false; });
    ASSERT_TRUE(database->folder(h + "/old/inner"));

    std::ofstream(h + "/docs/a.txt") << "hello";
    std::ofstream(h + "/docs/existing.txt", std::ios::app) << "more";
    fs::rename(h + "/docs/existing.txt", h + "/docs/renamed.txt");
    fs::remove(h + "/docs/gone.txt");
    fs::remove_all(h + "/old");
    fs::create_directory(h + "/docs/newdir");

    // One hour later is still in the same six-hour bucket, which runs from 1,699,984,800 to
    // 1,700,006,400.
    now = Date::fromTimeIntervalSince1970(1'700'003'600);
    FolderIndexJournalPoller poller(database, journal, nullptr, h, policy, clock);
    Outcome outcome = poller.poll([] { return false; });
    // The removal of f counts on old/inner and that of inner on old. The removal of old itself
    // falls on the home root, which keeps no counters.
    EXPECT_EQ(outcome.bucketDeltaCount, 3) << "docs, and old/inner and old, which are deleted after";
    auto docs = database->folder(h + "/docs");
    ASSERT_TRUE(docs);
    auto buckets = database->eventBuckets(docs->id(), std::nullopt);
    ASSERT_EQ(buckets.size(), 1u);
    EXPECT_EQ(buckets[0].bucketEpoch(), eventBucketEpoch(now));
    const EventCounters& counters = buckets[0].counters();
    EXPECT_EQ(counters.writes, 3) << "a.txt, existing.txt, newdir";
    EXPECT_EQ(counters.deletes, 1);
    EXPECT_EQ(counters.renames, 2) << "both sides of the rename";
    // Three writes, one delete and two renames add up to six.
    EXPECT_EQ(counters.events, 6);
    // The five bytes of hello in a.txt set the floor. existing.txt was renamed before the poll, so
    // its old path has no size left to read.
    EXPECT_GE(counters.bytesWritten, 5);
    EXPECT_FALSE(database->folder(h + "/old"));
    EXPECT_FALSE(database->folder(h + "/old/inner"));
    EXPECT_TRUE(database->folder(h + "/docs/newdir"));
    EXPECT_EQ(database->checkpoint()->lastEventID(), outcome.advancedTo->lastEventID());
}

} // namespace

namespace {

// The aggregator is used without a poller here. counters values a single event without adding it
// to the totals, ingest adds it, and finish hands out the deltas; the final delta holds two
// events, none from the table.
TEST(JournalEventAggregator, CountsFlagsAndSaturatesItsSums) {
    using namespace CapabilityFront;
    namespace F = JournalEventFlags;
    auto policy = std::make_shared<IndexPathPolicy>("/h", std::nullopt, nullptr);
    // The roots of the run must be known before events are judged. No poller does this here, so
    // the test opens the run and closes it at the end.
    policy->beginRun({"/h"});
    // Gives every file the largest possible size, so the second write would overflow a plain sum.
    JournalEventAggregator aggregator({"/h"}, 21600, policy, [](const std::string&) {
        return std::optional<std::int64_t>(std::numeric_limits<std::int64_t>::max());
    });
    // Created with modified is one write, while removed with renamed is two events. Bytes are
    // added for writes only: the removed file has a size here too, yet gets 0. A bare directory
    // flag or the end-of-history marker gives no counters at all.
    const std::pair<std::uint32_t, std::optional<EventCounters>> cases[] = {
        {F::itemCreated | F::itemModified, EventCounters{1, 1, 0, 0, std::numeric_limits<std::int64_t>::max()}},
        {F::itemRemoved | F::itemRenamed, EventCounters{2, 0, 1, 1, 0}},
        {0x8000, EventCounters{1, 0, 0, 0, 0}},
        {0x400000, EventCounters{1, 0, 0, 0, 0}},
        {F::historyDone, std::nullopt},
        {F::itemIsDir, std::nullopt},
    };
    for (const auto& [flags, expected] : cases) {
        EXPECT_EQ(aggregator.counters("/h/a/f", flags), expected) << std::hex << flags;
    }
    aggregator.ingest({"/h/a/f1", 1, F::itemModified});
    aggregator.ingest({"/h/a/f2", 2, F::itemModified});
    auto aggregation = aggregator.finish();
    ASSERT_EQ(aggregation.deltas.size(), 1u);
    // The largest value plus itself stays at the largest value, where a plain signed addition
    // would overflow.
    EXPECT_EQ(aggregation.deltas[0].counters(), (EventCounters{2, 2, 0, 0, std::numeric_limits<std::int64_t>::max()}));
    // The bucket start given to the constructor comes out unchanged.
    EXPECT_EQ(aggregation.deltas[0].bucketEpoch(), 21600);
    policy->endRun();
}

} // namespace
