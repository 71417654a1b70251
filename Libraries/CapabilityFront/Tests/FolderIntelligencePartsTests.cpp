/*
 * Builds the parts of the folder index over fakes and runs its indexer through a start, a first
 * tick and a stop. A builder from the fixture is adjusted by a test and then called, which gives
 * an indexer and, when the models load, a predictor. What happened is read back from three places:
 * the recording reporter, the log sink and the index database. The tick clock is manual and is not
 * advanced here, so after the first tick more work runs only on request. The last two tests
 * construct the indexer directly, without the builder.
 */
#include "FolderServiceTesting.hpp"

#include <CapabilityFront/FolderIntelligenceService/FolderIntelligenceController.hpp>
#include <CapabilityFront/FolderIntelligenceService/FolderIntelligenceParts.hpp>

#include <Platform/Concurrency/ManualClock.hpp>

#include <gtest/gtest.h>

#include <thread>

namespace CapabilityFront {
namespace {

using Platform::Foundation::Date;

// Holds the fakes that a test's parts share. The parts are locals of the tests and their callbacks
// point into this fixture, so they must be gone before it is destroyed.
class FolderIntelligencePartsTest : public testing::Test {
protected:
    // Returns the configuration without building anything, so a test can change fields before it
    // calls the result. Predictions are on by default, but the models folder does not exist unless
    // the test writes it first.
    FolderIntelligencePartBuilder builder() {
        FolderIntelligencePartBuilder made;
        made.databaseInfo = std::make_shared<Testing::TestInfoProvider>(temporary.path());
        made.isPredictionEnabled = true;
        made.installedApps = inventory.function();
        made.excludedPrefixes = [] { return std::vector<std::string>(); };
        made.reporter = reporter;
        made.modelBundle = Platform::Foundation::Bundle(temporary.path() / "models");
        made.homeDirectoryPath = (temporary.path() / "home").string();
        made.fileSystem = std::make_shared<Testing::EmptyFileSystem>();
        made.now = [this] { return now; };
        made.journal = journal;
        made.tickClock = tickClock;
        made.logSink = sink;
        return made;
    }
    /// Waits for the first tick, which the start fires at once, to finish its steps and its final step.
    void waitForFirstTick(const FolderIntelligenceIndexer& indexer) {
        // A failed ASSERT leaves only this helper, and the calling test goes on. The report of the
        // vacuum step marks the last ordinary step, but it does not say that the queue is done.
        ASSERT_TRUE(reporter->waitFor("finished vacuum"));
        do {
            // One wait is not enough: the queue can be idle for a moment between two steps while
            // work is still outstanding. The loop ends only when nothing is left, the final step
            // included.
            indexer.executor()->waitUntilIdle();
        } while (indexer.executor()->outstandingCount() > 0);
    }
    // Returns the lifecycle messages in the order they were logged, and checks the source and
    // level of each on the way. Lines of other categories are skipped.
    std::vector<std::string> lifecycleLines() {
        std::vector<std::string> lines;
        for (const auto& line : sink->lines()) {
            if (line.category == "FolderIntelligenceLifecycle") {
                EXPECT_EQ(line.source, "FolderIntelligenceService/FolderIntelligenceService");
                EXPECT_EQ(line.type, Platform::OSLog::LogType::error);
                lines.push_back(line.message);
            }
        }
        return lines;
    }

    // Declared first, so it is destroyed last and the folder is removed after the other members
    // have let go of it.
    Testing::TemporaryFolder temporary;
    Testing::FakeInventory inventory;
    // A fixed time, so a date written to the index can be compared exactly.
    const Date now = Date::fromTimeIntervalSince1970(1'700'000'000);
    // Shared with the parts, which call it from the index work queue while the test waits on it.
    std::shared_ptr<Testing::RecordingReporter> reporter = std::make_shared<Testing::RecordingReporter>();
    std::shared_ptr<Testing::RecordingLogSink> sink = std::make_shared<Testing::RecordingLogSink>();
    std::shared_ptr<Testing::FakeJournal> journal = std::make_shared<Testing::FakeJournal>();
    std::shared_ptr<Platform::Concurrency::ManualClock> tickClock =
        std::make_shared<Platform::Concurrency::ManualClock>();
};

// A failed build leaves the controller empty, and the next request builds again. After a success
// both callers get the same indexer.
TEST_F(FolderIntelligencePartsTest, TheControllerBuildsOnceAndStoresNothingWhenABuildFails) {
    int builds = 0;
    bool fail = true;
    // The start action is simply run where it is called, so this test needs no lifecycle queue.
    FolderIntelligenceController controller([](const FolderIntelligenceController::StartAction& start) { start(); },
                                            [&] {
                                                ++builds;
                                                if (fail) {
                                                    throw std::runtime_error("no parts");
                                                }
                                                auto made = builder();
                                                // Without predictions the missing models folder
                                                // plays no part in the build.
                                                made.isPredictionEnabled = false;
                                                return made();
                                            });
    // Asking for the built parts does not build them.
    EXPECT_EQ(controller.builtParts(), std::nullopt);
    EXPECT_THROW((void)controller.parts(), std::runtime_error);
    EXPECT_EQ(controller.builtParts(), std::nullopt);
    fail = false;
    const auto first = controller.parts();
    const auto second = controller.parts();
    // One build that threw and one that succeeded; the second successful request was answered from
    // the stored parts.
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(first.indexer, second.indexer);
    EXPECT_EQ(controller.builtParts()->indexer, first.indexer);
}

TEST_F(FolderIntelligencePartsTest, WithoutPredictionsTheIndexRunsWithoutAFinalStepAndNothingIsLogged) {
    auto made = builder();
    made.isPredictionEnabled = false;
    const auto parts = made();
    EXPECT_EQ(parts.predictor, nullptr);
    EXPECT_TRUE(sink->lines().empty());
    // Building alone reports nothing. The reports counted further down come from the start and its
    // tick.
    EXPECT_TRUE(reporter->calls().empty());

    parts.indexer->start();
    waitForFirstTick(*parts.indexer);
    // The time of a prediction pass is written by the final step, which these parts do not have.
    EXPECT_EQ(parts.indexer->database()->lastPredictionPassAt(), std::nullopt);
    EXPECT_EQ(reporter->count("health"), 1u);
    EXPECT_EQ(reporter->count("failed"), 0u);
    EXPECT_EQ(parts.indexer->database()->monitoredRoots().size(), 1u); // the home root
    parts.indexer->stop();
    // Stopping closes the database, so a query that would answer on an open index throws.
    EXPECT_THROW((void)parts.indexer->database()->folderCount(), std::exception); // closed
    EXPECT_TRUE(lifecycleLines().empty());
}

// A user without a home folder has nothing to index: "/" in its place would index the whole disk.
TEST_F(FolderIntelligencePartsTest, WithoutAHomeFolderNothingIsIndexedAndTheReasonIsLoggedOnce) {
    auto made = builder();
    made.isPredictionEnabled = false;
    // Both the given path and the lookup come back empty, so no home folder is left to fall back
    // on.
    made.homeDirectoryPath.clear();
    made.homeLookup = [] { return std::string(); };
    const auto parts = made();
    const std::vector<std::string> why{"The user has no home folder: the folder index indexes nothing"};
    // The reason is logged while the parts are built, before the start. The same comparison after
    // the stop shows that neither of them logs it again.
    EXPECT_EQ(lifecycleLines(), why);

    parts.indexer->start();
    parts.indexer->executor()->waitUntilIdle();
    // The start itself succeeds but queues no tick, because there is no root to work on.
    EXPECT_EQ(parts.indexer->executor()->outstandingCount(), 0u);
    EXPECT_TRUE(parts.indexer->database()->monitoredRoots().empty());
    EXPECT_TRUE(reporter->calls().empty()) << "no step ran";
    parts.indexer->stop();
    EXPECT_EQ(lifecycleLines(), why);
}

// Models that cannot be loaded cost only the predictions: the build succeeds with a null predictor
// and the index runs as usual.
TEST_F(FolderIntelligencePartsTest, MissingModelsAreLoggedAndReportedOnceAndTheIndexStillRuns) {
    const auto parts = builder()(); // the bundle folder does not exist
    EXPECT_EQ(parts.predictor, nullptr);
    ASSERT_EQ(lifecycleLines().size(), 1u);
    const std::string line = lifecycleLines()[0];
    EXPECT_TRUE(line.starts_with("Prediction models are unavailable, indexing without predictions: ")) << line;
    // The log and the reporter must give the same reason. The text after the log's fixed prefix is
    // cut out and expected behind the reporter's own prefix.
    EXPECT_EQ(reporter->calls(),
              std::vector<std::string>{"models unavailable: " +
                                       line.substr(std::string_view("Prediction models are unavailable, indexing "
                                                                    "without predictions: ")
                                                       .size())});
    parts.indexer->start();
    waitForFirstTick(*parts.indexer);
    // Still one after the start and a full tick: the report belongs to the build, not to each
    // tick.
    EXPECT_EQ(reporter->count("models unavailable"), 1u);
    parts.indexer->stop();
}

TEST_F(FolderIntelligencePartsTest, WithTheModelsTheFirstTickRunsTheDailyPass) {
    // Written before the builder is called, because the call decides whether there is a predictor.
    Testing::writeToyModelBundle(temporary.path() / "models");
    const auto parts = builder()();
    ASSERT_NE(parts.predictor, nullptr);
    EXPECT_EQ(parts.predictor->pipeline()->releaseTag(), "toy-3");
    parts.indexer->start();
    waitForFirstTick(*parts.indexer);
    // The pass is stamped with the injected time, which is why an exact comparison works.
    EXPECT_EQ(parts.indexer->database()->lastPredictionPassAt(), now);
    EXPECT_TRUE(lifecycleLines().empty());
    parts.indexer->stop();
}

TEST_F(FolderIntelligencePartsTest, AFailingJournalPollIsLoggedOnceAndReportedOnce) {
    auto made = builder();
    made.isPredictionEnabled = false;
    const auto parts = made();
    parts.indexer->start();
    waitForFirstTick(*parts.indexer);
    // Set only after the first tick is over, so that tick's own poll succeeds and the requested
    // one is the only failure.
    journal->failing = true;
    parts.indexer->orchestrator()->runJournalPollNow(); // only the poll is due
    ASSERT_TRUE(reporter->waitFor("failed journalPoll"));
    // Stopped before the log is read, so that the failed step has finished both its report and its
    // log line by then.
    parts.indexer->stop();
    EXPECT_EQ(lifecycleLines(), std::vector<std::string>{"Indexing step journalPoll failed: journal unreadable"});
    // The shorter text also counts calls that say more, so a failure of some other step would
    // raise this number above 1.
    EXPECT_EQ(reporter->count("failed"), 1u);
    EXPECT_EQ(reporter->count("failed journalPoll: journal unreadable"), 1u);
}

/// The real index, whose monitored roots cannot be read, and which counts its closings.
class SeedFailingDatabase final : public FolderIndexDatabase {
public:
    using FolderIndexDatabase::FolderIndexDatabase;
    // Makes the start fail after the database was opened, at the point where the roots are first
    // read.
    std::vector<MonitoredRootRecord> monitoredRoots() override { throw std::runtime_error("roots unreadable"); }
    // Counts and then really closes, so the file is released as usual.
    void close() noexcept override {
        ++closings;
        FolderIndexDatabase::close();
    }
    std::atomic<int> closings = 0;
};

// No one calls stop after a start that threw, so the start has to close what it opened.
TEST_F(FolderIntelligencePartsTest, ASeedingFailureClosesTheDatabaseAndFailsTheStart) {
    const auto database =
        std::make_shared<SeedFailingDatabase>(std::make_shared<Testing::TestInfoProvider>(temporary.path()));
    // The fields are named in the order of their declaration, as designated initialisers require.
    FolderIntelligenceIndexer indexer(FolderIntelligenceIndexer::Wiring{
        .database = database,
        .executor = std::make_shared<IndexWorkExecutor>("test.index-work"),
        .homeDirectoryPath = (temporary.path() / "home").string(),
        .extraExcludedPrefixes = [] { return std::vector<std::string>(); },
        .fileSystem = std::make_shared<Testing::EmptyFileSystem>(),
        .configuration = IndexingConfiguration::standard(),
        .now = [this] { return now; },
        .onStepFailure = [](IndexingOrchestrator::Step, std::exception_ptr) {},
        .onStepFinished = [](IndexingOrchestrator::Step, const IndexStepOutcome&) {},
        .onHealth = [](const FolderIndexHealth&) {},
        .finalStep = {},
        .journal = journal,
        .tickClock = tickClock,
    });
    try {
        indexer.start();
        // Reached only when nothing was thrown, which would otherwise pass unnoticed.
        ADD_FAILURE() << "the start succeeded";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "roots unreadable");
    }
    // Exactly one closing: the failed start neither leaves the database open nor closes it twice.
    EXPECT_EQ(database->closings, 1);
    EXPECT_EQ(indexer.executor()->outstandingCount(), 0u); // no tick was started
}

TEST_F(FolderIntelligencePartsTest, TheStandaloneIndexerHasNoFinalStepAndIgnoresOutcomes) {
    // Declared before the indexer, whose callback refers to it until the indexer is destroyed.
    std::atomic<int> failures = 0;
    FolderIntelligenceIndexer indexer(
        std::make_shared<Testing::TestInfoProvider>(temporary.path()), IndexingConfiguration::standard(),
        std::make_shared<Testing::EmptyFileSystem>(), [this] { return now; },
        [&](IndexingOrchestrator::Step, std::exception_ptr) { ++failures; }, tickClock);
    indexer.start();
    // The first tick's last step records its check; then the queue has nothing left.
    while (!indexer.database()->lastVacuumCheckAt()) {
        // This indexer has no reporter to wait for, so the stored vacuum check is the signal. The
        // queue may be idle before the tick has queued its steps, hence the loop around the wait.
        indexer.executor()->waitUntilIdle();
        std::this_thread::yield();
    }
    // The check is stored while its step is still running, so the queue is waited for once more.
    indexer.executor()->waitUntilIdle();
    EXPECT_EQ(indexer.database()->lastPredictionPassAt(), std::nullopt);
    indexer.stop();
    EXPECT_EQ(indexer.executor()->outstandingCount(), 0u);
}

} // namespace
} // namespace CapabilityFront
