/*
 * Runs FolderIndexScanner over folders in a temporary directory and checks both the outcome it
 * reports and the rows, flags and checkpoint it leaves in the index database. The fixture supplies
 * a fixed journal, a file system that can be told to fail, a path policy and a counting clock.
 * Each scan builds a new scanner on these, so only the shared objects and the disk carry state
 * from one scan to the next. A test lays out folders, registers roots and scans, and several then
 * change the disk or mark paths and scan again.
 */
#include "FolderIndexTesting.hpp"
#include "FolderScanTesting.hpp"

#include <CapabilityFront/FolderIntelligenceIndexing/FolderIndexScanner.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexDatabase.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/journal/FSEventsJournalReading.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/running/IndexPathPolicy.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/running/IndexWorkCancelled.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace {

using namespace CapabilityFront;
using CapabilityFront::Testing::FaultyFileSystem;
using CapabilityFront::Testing::TemporaryFolder;
using CapabilityFront::Testing::TestInfoProvider;
using CapabilityFront::Testing::writeFile;
using Platform::Foundation::Date;
using Scope = FolderIndexScanner::Scope;
using ScanOutcome = FolderIndexScanner::ScanOutcome;
using ScannedPaths = std::vector<std::string>;
namespace fs = std::filesystem;

/// A journal that answers the scanner's two questions.
class FixedJournal final : public FSEventsJournalReading {
public:
    std::uint64_t current = 40;
    std::string uuid = "VOLUME-1";
    [[nodiscard]] std::uint64_t currentEventID() override { return current; }
    [[nodiscard]] std::string volumeUUID(const std::string&) override { return uuid; }
    // Throwing turns an unexpected replay into a test failure. A scan needs only the current event
    // ID and the volume UUID, which together form the checkpoint.
    std::uint64_t replayEvents(const std::vector<std::string>&, std::uint64_t, const RecordHandler&) override {
        throw std::logic_error("the scanner replays nothing");
    }
};

/// The real index, with the sizes and times of the batches it was given.
class RecordingScanDatabase final : public FolderIndexDatabase {
public:
    using FolderIndexDatabase::FolderIndexDatabase;
    // Entries at the same index in both vectors come from the same upsert. Rows that a test seeds
    // directly are logged too, so a test that checks batch sizes after earlier writes has to clear
    // them first.
    std::vector<std::size_t> batchSizes;
    std::vector<double> batchTimes;
    std::unordered_map<std::string, std::int64_t> upsertFolders(const std::vector<FolderScanRecord>& records,
                                                                Date scannedAt,
                                                                std::optional<std::int64_t> epoch) override {
        batchSizes.push_back(records.size());
        batchTimes.push_back(scannedAt.timeIntervalSince1970());
        return FolderIndexDatabase::upsertFolders(records, scannedAt, epoch);
    }
};

// Only the path matters here: the record serves to plant a row that a later scan should keep or
// prune.
FolderScanRecord row(const std::string& path) {
    return FolderScanRecord(path, 0, 0, 0, std::nullopt, 0, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                            ExtensionHistogram(), std::nullopt);
}

class FolderIndexScannerTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(h);
        database->bootstrap();
    }

    // The clock moves on by one second per reading, so the first is 1'700'000'001 and the next
    // 1'700'000'002, and separate readings can be told apart. The lambda holds the fixture's this
    // pointer, so the scanner must not outlive the fixture.
    FolderIndexScanner scanner(std::ptrdiff_t batchSize = 500) {
        return FolderIndexScanner(database, journal, fileSystem, h, policy, batchSize, [this] {
            clockSeconds += 1;
            return Date::fromTimeIntervalSince1970(clockSeconds);
        });
    }
    ScanOutcome scan(Scope scope = Scope::allEnabledRoots, std::ptrdiff_t batchSize = 500) {
        return scanner(batchSize).scan(scope, [] { return false; });
    }
    void root(const std::string& path, bool enabled = true, bool needsRescan = false) {
        database->upsertMonitoredRoot(MonitoredRootRecord(path, enabled, needsRescan, std::nullopt));
    }
    // Lists from the temporary folder rather than from home, so a row written for a folder beside
    // home would show up as well. Callers compare whole vectors, which makes the order of the rows
    // part of the check.
    ScannedPaths rows() {
        ScannedPaths paths;
        for (const FolderRecord& record : database->folders(temporary.path().string())) {
            paths.push_back(record.scan().path());
        }
        return paths;
    }

    // Declaration order matters: h and the database location are computed from temporary, and
    // policy from h. Members are initialised in this order and destroyed in reverse.
    TemporaryFolder temporary;
    std::string h = (temporary.path() / "home").string();
    std::shared_ptr<RecordingScanDatabase> database =
        std::make_shared<RecordingScanDatabase>(std::make_shared<TestInfoProvider>(temporary.path() / "db"));
    std::shared_ptr<FixedJournal> journal = std::make_shared<FixedJournal>();
    std::shared_ptr<FaultyFileSystem> fileSystem = std::make_shared<FaultyFileSystem>();
    // The policy reads this list through a callback, so a test can fill it after the fixture has
    // been built.
    ScannedPaths extras;
    std::shared_ptr<IndexPathPolicy> policy =
        std::make_shared<IndexPathPolicy>(h, std::nullopt, [this] { return extras; });
    double clockSeconds = 1'700'000'000;
};

TEST_F(FolderIndexScannerTest, DisabledRootsAndRootsOutsideHomeAreNeverWalked) {
    fs::create_directories(h + "/A");
    fs::create_directories(temporary.path() / "outside/B");
    // One root lies within bounds but is disabled; the other is enabled but sits beside home.
    // Neither may be walked under any of the three scopes, and a scan without roots must not write
    // a checkpoint or a full-scan time.
    root(h, false);
    root((temporary.path() / "outside").string());
    for (Scope scope : {Scope::allEnabledRoots, Scope::rootsNeedingRescan, Scope::subtreesNeedingRescan}) {
        EXPECT_EQ(scan(scope), ScanOutcome{}) << static_cast<int>(scope);
    }
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(database->checkpoint(), std::nullopt);
    EXPECT_EQ(database->lastFullScanAt(), std::nullopt);
}

TEST_F(FolderIndexScannerTest, TheFirstScanRecordsFoldersBelowTheRootAndSeedsTheIndexOnce) {
    fs::create_directories(h + "/A/B");
    fs::create_directories(h + "/.git");
    root(h);
    // The outcome holds the scanned roots, the number of rows written and the pruned subtrees, in
    // that order. The two rows are A and A/B; .git is on disk but gets none.
    EXPECT_EQ(scan(), (ScanOutcome{{h}, 2, {}}));
    EXPECT_EQ(rows(), (ScannedPaths{h + "/A", h + "/A/B"})) << "the root itself is never recorded";
    EXPECT_EQ(database->batchSizes, (std::vector<std::size_t>{2}));
    EXPECT_EQ(database->checkpoint(), FolderIndexCheckpoint("VOLUME-1", 40));
    auto origin = database->trackingOrigin();
    ASSERT_TRUE(origin);
    auto firstIndexed = database->monitoredRoots().at(0).firstIndexedAt();
    ASSERT_TRUE(firstIndexed);
    EXPECT_TRUE(database->lastFullScanAt().has_value());

    // Moving the journal on makes an overwritten checkpoint visible: it would then hold 90 instead
    // of 40.
    journal->current = 90;
    EXPECT_EQ(scan(), (ScanOutcome{{h}, 2, {}}));
    EXPECT_EQ(database->checkpoint(), FolderIndexCheckpoint("VOLUME-1", 40)) << "an existing checkpoint stays";
    EXPECT_EQ(database->trackingOrigin(), origin);
    EXPECT_EQ(database->monitoredRoots().at(0).firstIndexedAt(), firstIndexed);
    EXPECT_FALSE(policy->isMonitoredRoot(h + "/A")) << "the run ended";
}

TEST_F(FolderIndexScannerTest, RecordsAreWrittenInBatchesEachWithItsOwnTime) {
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        fs::create_directories(h + "/" + name);
    }
    root(h);
    EXPECT_EQ(scan(Scope::allEnabledRoots, 2).folderRowCount, 5);
    // Five folders at two per batch leave one over, so the last, partly filled batch must be
    // written too.
    EXPECT_EQ(database->batchSizes, (std::vector<std::size_t>{2, 2, 1}));
    EXPECT_LT(database->batchTimes[0], database->batchTimes[1]);
    EXPECT_LT(database->batchTimes[1], database->batchTimes[2]);
}

TEST_F(FolderIndexScannerTest, FixedExclusionsLoseTheirRowsAndHostExclusionsKeepThem) {
    fs::create_directories(h + "/.Trash/old");
    fs::create_directories(h + "/hosted/inner");
    fs::create_directories(h + "/docs/.Trash/x");
    (void)database->upsertFolders({row(h + "/.Trash/old"), row(h + "/hosted/inner"), row(h + "/docs/.Trash/x")},
                                  Date::fromTimeIntervalSince1970(1), std::nullopt);
    root(h + "/.Trash");
    root(h + "/hosted");
    root(h + "/docs");
    // The case differs from the folder on disk on purpose: the exclusion has to match hosted all
    // the same.
    extras = {h + "/HOSTED"};
    auto outcome = scan();
    EXPECT_EQ(outcome.scannedRootPaths, (ScannedPaths{h + "/.Trash", h + "/docs", h + "/hosted"}));
    // Both folders still exist on disk. Their rows go because .Trash is excluded, whether it is
    // the root itself or lies below one.
    EXPECT_EQ(outcome.prunedSubtreePaths, (ScannedPaths{h + "/.Trash/old", h + "/docs/.Trash/x"}));
    EXPECT_EQ(rows(), (ScannedPaths{h + "/hosted/inner"}));
}

TEST_F(FolderIndexScannerTest, PrunesVanishedFoldersOnceAndBundlesBecomeOneRow) {
    fs::create_directories(h + "/gone/child");
    fs::create_directories(h + "/Tool/Contents/Resources");
    fs::create_directories(h + "/locked/kept");
    root(h);
    (void)scan();
    fs::remove_all(h + "/gone");
    // The first scan left three rows under the old name. With the .app ending the same tree now
    // counts as a bundle, which gets a single row.
    fs::rename(h + "/Tool", h + "/Tool.app");
    (void)database->upsertFolders({row(h + "/Tool.app/Contents")}, Date::fromTimeIntervalSince1970(1), std::nullopt);
    fileSystem->failingListings = {h + "/locked"};
    fs::remove_all(h + "/locked/kept"); // its row survives: the folder could not be listed

    auto outcome = scan();
    // One entry stands for a whole lost subtree: Tool also covers Contents and Resources, and gone
    // covers child. Tool.app/Contents is on disk but still pruned, since nothing inside a bundle
    // keeps a row.
    EXPECT_EQ(outcome.prunedSubtreePaths, (ScannedPaths{h + "/Tool", h + "/Tool.app/Contents", h + "/gone"}));
    EXPECT_EQ(rows(), (ScannedPaths{h + "/Tool.app", h + "/locked", h + "/locked/kept"}));
}

TEST_F(FolderIndexScannerTest, UnreadableRootsAreFlaggedAndAScanOfNoneChangesNothingElse) {
    fs::create_directories(h + "/A");
    root(h);
    EXPECT_EQ(scan(Scope::rootsNeedingRescan), ScanOutcome{}) << "no root flagged";
    fileSystem->unreadable = {h};
    // A root that cannot be read does not count as scanned. It is flagged for another attempt, and
    // neither the full-scan time nor the checkpoint is set, as they would vouch for a scan that
    // did not happen.
    EXPECT_EQ(scan(), ScanOutcome{});
    EXPECT_TRUE(database->monitoredRoots().at(0).needsRescan());
    EXPECT_EQ(database->lastFullScanAt(), std::nullopt);
    EXPECT_EQ(database->checkpoint(), std::nullopt);

    fileSystem->unreadable.clear();
    database->addSubtreesNeedingRescan({h + "/A"});
    // The flag set by the failed scan is what selects the root here; success clears it.
    EXPECT_EQ(scan(Scope::rootsNeedingRescan), (ScanOutcome{{h}, 1, {}}));
    EXPECT_FALSE(database->monitoredRoots().at(0).needsRescan());
    EXPECT_TRUE(database->subtreesNeedingRescan().empty()) << "a root scan covers every subtree";
}

TEST_F(FolderIndexScannerTest, SubtreeScansWalkOutermostPathsAndPruneWhatIsNoFolderAnyMore) {
    fs::create_directories(h + "/X/Y/Z");
    fs::create_directories(h + "/F");
    fs::create_directories(h + "/L");
    root(h);
    (void)scan();
    fs::remove_all(h + "/F");
    writeFile(h + "/F", 3);
    fs::remove_all(h + "/L");
    fs::create_directory_symlink(h + "/X", h + "/L");
    fs::create_directories(h + "/X/Y/New");
    // X/Y lies within X and is covered by its walk. The root itself and the path outside any root
    // are not walked as subtrees, yet their marks are cleared with the rest.
    database->addSubtreesNeedingRescan({h + "/X", h + "/X/Y", h + "/F", h + "/L", h, "/elsewhere/Q"});
    // Drops the batch logged by the first scan, so that only the subtree scan is counted.
    database->batchSizes.clear();

    auto outcome = scan(Scope::subtreesNeedingRescan);
    EXPECT_EQ(outcome.scannedRootPaths, (ScannedPaths{h + "/F", h + "/L", h + "/X"}));
    EXPECT_EQ(outcome.prunedSubtreePaths, (ScannedPaths{h + "/F", h + "/L"}));
    // Unlike a root, the starting folder of a subtree scan gets a row: X, X/Y, X/Y/New and X/Y/Z
    // make four. F is now a file and L a symbolic link, so both lose their rows.
    EXPECT_EQ(outcome.folderRowCount, 4);
    EXPECT_EQ(database->batchSizes, (std::vector<std::size_t>{4}));
    EXPECT_EQ(rows(), (ScannedPaths{h + "/X", h + "/X/Y", h + "/X/Y/New", h + "/X/Y/Z"}));
    EXPECT_TRUE(database->subtreesNeedingRescan().empty());
    EXPECT_EQ(scan(Scope::subtreesNeedingRescan), ScanOutcome{});
}

TEST_F(FolderIndexScannerTest, CancellationEndsTheRun) {
    fs::create_directories(h + "/A");
    root(h);
    // Calls the scanner directly because the fixture's scan() passes a check that never cancels.
    EXPECT_THROW(scanner().scan(Scope::allEnabledRoots, [] { return true; }), IndexWorkCancelled);
    EXPECT_FALSE(policy->isMonitoredRoot(h + "/A"));
    EXPECT_TRUE(rows().empty());
}

} // namespace
