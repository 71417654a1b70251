/*
 * Drives the folder intelligence service through its lifecycle: requests to start and stop,
 * enablement values from a stream, deletion of the index and prediction reads. The index runs only
 * while it is both requested and enabled, and these operations take turns on one lifecycle queue.
 * Most tests put a fake indexer under the service, which records starts and stops and can fail or
 * block on request. The others use the real parts over a temporary folder to check keys, locks and
 * a full run. A test sets the database info first, then makes the service, then sends enablement
 * values.
 */
#include "FolderServiceTesting.hpp"

#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexDatabaseError.hpp>
#include <CapabilityFront/FolderIntelligenceService/FolderIndexDeleteError.hpp>
#include <CapabilityFront/FolderIntelligenceService/FolderIntelligenceService.hpp>
#include <CapabilityFront/FolderIntelligenceService/FolderPredictionPayloads.hpp>

#include <Platform/Concurrency/ConcurrencyMisuseError.hpp>
#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/SQLite/Database.hpp>
#include <Platform/SecretStore/InMemorySecretStore.hpp>

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace CapabilityFront {
namespace {

using FolderInsightServiceAPI::FolderPrediction;
using FolderInsightServiceAPI::FolderPredictionResult;
using Platform::Foundation::Date;
using Platform::Foundation::URL;

// Runs the body and returns the error if it has type E, or nothing if the body ends normally.
// Nothing compares unequal to an expected error, so a missing throw fails the caller's check.
// Exceptions of other types pass through.
template <typename E, typename Body> std::optional<E> errorOf(Body body) {
    try {
        body();
    } catch (const E& error) {
        return error;
    }
    return std::nullopt;
}

/// An indexer that records its starts and stops and fails or blocks on request; it opens nothing.
class FakeIndexer final : public FolderIntelligenceIndexer {
public:
    using FolderIntelligenceIndexer::FolderIntelligenceIndexer;

    void start() override {
        std::lock_guard guard(lock);
        // Recorded before the failure, so a start that throws shows up in the events like one that
        // succeeds.
        events.push_back("start");
        if (failStart) {
            throw std::runtime_error("start failed");
        }
    }
    void stop() noexcept override {
        // Counted before the wait, so a test can see that a stop has begun and now holds the
        // lifecycle queue.
        ++stopsEntered;
        // A default shared future is not valid, so a stop blocks only when a test has set a gate.
        // Once released, the gate stays open for later stops.
        if (stopGate.valid()) {
            stopGate.wait();
        }
        // Taken only after the gate, so that recorded() can answer while a stop is held.
        std::lock_guard guard(lock);
        events.push_back("stop");
    }
    std::vector<std::string> recorded() {
        std::lock_guard guard(lock);
        return events;
    }

    std::mutex lock;
    // Guarded by lock: the service's queue writes it while tests read it through recorded().
    std::vector<std::string> events;
    std::atomic<bool> failStart = false;
    // Set by a test before it launches the stop that is to be held, because the field has no lock
    // of its own.
    std::shared_future<void> stopGate;
    std::atomic<int> stopsEntered = 0;
};

/// Calls the service back from the callback of a start on enabling, and records how that call ended.
class ReenteringReporter final : public FolderIntelligenceReporterType {
public:
    void indexStepDidFinish(IndexingOrchestrator::Step, const IndexStepOutcome&) override {}
    void indexStepDidFail(IndexingOrchestrator::Step, std::exception_ptr) override {}
    void predictionModelsUnavailable(std::exception_ptr) override {}
    void indexHealthDidUpdate(const FolderIndexHealth&) override {}
    // Runs on the lifecycle queue. The question it asks needs that same queue, so waiting for the
    // answer would block the queue on itself; the service is expected to throw instead. Either
    // outcome is kept as text for the test.
    void enablingStartDidFinish(StartOutcome) override {
        std::string outcome;
        try {
            (void)service.lock()->isRunning();
            outcome = "answered";
        } catch (const Platform::Concurrency::ConcurrencyMisuseError& error) {
            outcome = error.description();
        }
        const std::lock_guard guard(lock);
        outcomes.push_back(std::move(outcome));
        changed.notify_all();
    }

    // Weak, because the service is given this reporter and a strong pointer back would keep both
    // alive.
    std::weak_ptr<FolderIntelligenceService> service;
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::string> outcomes; // guarded by lock
};

// Owns everything the parts are built from. The builders capture the fixture and read its fields
// when the service first needs parts, so a field changed before that moment takes effect.
class FolderIntelligenceServiceTest : public testing::Test {
protected:
    // The data folder exists before a service is made; the index's own folder does not.
    void SetUp() override { std::filesystem::create_directories(temporary.path() / "container" / "data"); }
    void TearDown() override {
        // Stopped first, so that no tick still runs on the index work queue once its owners are gone.
        if (service) {
            service->stop();
        }
        // Releases the service while the fixture members its builders refer to still exist.
        service.reset();
    }

    // Places the index inside the app container or in a folder beside it; the container itself is
    // the same in both cases. Both variants use the same secret store, so an index made under one
    // key can be tested in either place.
    std::shared_ptr<const FolderIndexDatabaseInfoProvider> info(bool insideContainer = true) {
        const auto root = temporary.path();
        const auto data = insideContainer ? root / "container" / "data" : root / "elsewhere";
        return std::make_shared<FolderIndexDatabaseInfoProvider>(URL::fileURL(data), URL::fileURL(root / "container"),
                                                                 std::nullopt, store);
    }
    /// Parts over the fake indexer, with a predictor on the toy models when asked.
    FolderIntelligenceController::MakeParts fakeParts(bool withPredictor = false) {
        return [this, withPredictor] {
            // Counts builds, not starts. Tests use it to show that the service builds late and
            // keeps its parts.
            ++builds;
            auto database = std::make_shared<FolderIndexDatabase>(databaseInfo);
            auto executor = std::make_shared<IndexWorkExecutor>("test.index-work");
            // Kept in the fixture so that a test can make it fail or block and read its events. It
            // is null until the service has built its parts.
            indexer = std::make_shared<FakeIndexer>(FolderIntelligenceIndexer::Wiring{
                .database = database,
                .executor = executor,
                .homeDirectoryPath = (temporary.path() / "home").string(),
                .extraExcludedPrefixes = [] { return std::vector<std::string>(); },
                .fileSystem = std::make_shared<Testing::EmptyFileSystem>(),
                .configuration = IndexingConfiguration::standard(),
                .now = [] { return Date::now(); },
                .onStepFailure = [](IndexingOrchestrator::Step, std::exception_ptr) {},
                .onStepFinished = [](IndexingOrchestrator::Step, const IndexStepOutcome&) {},
                .onHealth = [](const FolderIndexHealth&) {},
                .finalStep = {},
                .journal = std::make_shared<Testing::FakeJournal>(),
                .tickClock = std::make_shared<Platform::Concurrency::ManualClock>(),
            });
            std::shared_ptr<FolderPredictor> predictor;
            if (withPredictor) {
                // The query, the pipeline and the predictor share the indexer's database. The fake
                // indexer does not open it, so reads that reach it report that it is not open.
                auto query = std::make_shared<Testing::ScriptedQuery>(database);
                auto pipeline = std::make_shared<FolderPredictionPipeline>(query, database, toyModels.source(),
                                                                           inventory.function());
                // The predictor gets the same executor as the indexer, so the work of both goes
                // through one queue.
                predictor = std::make_shared<FolderPredictor>(pipeline, database, executor);
            }
            return FolderIntelligenceParts{indexer, predictor};
        };
    }
    /// The real parts over a temporary home folder, the fake journal and, when present, the toy models.
    FolderIntelligenceController::MakeParts realParts(bool onDisk = false) {
        return [this, onDisk] {
            ++builds;
            FolderIntelligencePartBuilder builder;
            builder.databaseInfo = databaseInfo;
            builder.isPredictionEnabled = true;
            builder.installedApps = inventory.function();
            builder.excludedPrefixes = [] { return std::vector<std::string>(); };
            builder.reporter = reporter;
            builder.modelBundle = Platform::Foundation::Bundle(temporary.path() / "models");
            builder.homeDirectoryPath = (temporary.path() / "home").string();
            // The two branches make different types, so one is converted by hand to give the
            // conditional a common type. Only the end-to-end run with predictions reads the real
            // disk.
            builder.fileSystem =
                onDisk ? std::make_shared<FolderFileSystem>()
                       : std::shared_ptr<const FolderFileSystem>(std::make_shared<Testing::EmptyFileSystem>());
            builder.journal = std::make_shared<Testing::FakeJournal>();
            builder.tickClock = std::make_shared<Platform::Concurrency::ManualClock>();
            // A sink of its own keeps the messages of the parts out of `sink`, which receives
            // those of the service.
            builder.logSink = partsSink;
            return builder();
        };
    }
    // Connects a new service to a new enablement stream. No value has been sent yet, so a request
    // to start is deferred until enable(true).
    void makeService(FolderIntelligenceController::MakeParts makeParts) {
        auto [stream, continuation] = Platform::Concurrency::AsyncStream<bool>::makeStream();
        enablement.emplace(continuation);
        // The new service counts applied values from zero, so the count of sent ones must start
        // again with it.
        sent = 0;
        service =
            FolderIntelligenceService::make(std::move(stream), databaseInfo, std::move(makeParts), reporter, sink);
    }
    /// Sends an enablement value and waits until the service has applied it.
    void enable(bool value) {
        // Sending returns at once and the service applies the value later. After the second call
        // `sent` is 2, and the loop ends when the service has applied two values; without that
        // wait the next check could see the old state.
        enablement->yield(value);
        ++sent;
        while (service->appliedEnablementCount() < sent) {
            std::this_thread::yield();
        }
    }
    // Gives an empty list before the first build, when there is no indexer to ask.
    std::vector<std::string> indexerEvents() { return indexer ? indexer->recorded() : std::vector<std::string>{}; }
    // Puts a plain file where the index would be. The fake indexer opens nothing, so the content
    // does not matter, only whether a deletion removes the file.
    void writeIndexFile() {
        std::filesystem::create_directories(databaseFile().parent_path());
        std::ofstream(databaseFile()) << "index";
    }
    std::filesystem::path databaseFile() const { return databaseInfo->databaseURL().path(); }

    Testing::TemporaryFolder temporary;
    std::shared_ptr<Platform::SecretStore::InMemorySecretStore> store =
        std::make_shared<Platform::SecretStore::InMemorySecretStore>();
    // The initialiser calls info(), which reads `temporary` and `store`, so this member must stay
    // declared after both.
    std::shared_ptr<const FolderIndexDatabaseInfoProvider> databaseInfo = info();
    Testing::ToyModels toyModels;
    Testing::FakeInventory inventory;
    std::shared_ptr<Testing::RecordingReporter> reporter = std::make_shared<Testing::RecordingReporter>();
    std::shared_ptr<Testing::RecordingLogSink> sink = std::make_shared<Testing::RecordingLogSink>();
    std::shared_ptr<Testing::RecordingLogSink> partsSink = std::make_shared<Testing::RecordingLogSink>();
    std::optional<Platform::Concurrency::AsyncStream<bool>::Continuation> enablement;
    std::size_t sent = 0;
    std::atomic<int> builds = 0;
    // Set by the fake parts only; with the real parts it stays null.
    std::shared_ptr<FakeIndexer> indexer;
    std::shared_ptr<FolderIntelligenceService> service;
};

// A start returns false while the feature is not enabled, but it is remembered and carried out on
// enabling.
TEST_F(FolderIntelligenceServiceTest, AStartBeforeEnablementIsDeferredUntilTheFeatureIsEnabled) {
    makeService(fakeParts());
    EXPECT_EQ(builds, 0); // nothing is built by the initialiser
    EXPECT_FALSE(service->start());
    EXPECT_EQ(builds, 0);
    enable(true);
    EXPECT_TRUE(service->isRunning());
    EXPECT_EQ(indexerEvents(), std::vector<std::string>{"start"});
    // The reporter hears of a start made by enabling, since no caller is waiting for its result.
    EXPECT_EQ(reporter->calls(), std::vector<std::string>{"enabled start succeeded"});
    EXPECT_TRUE(service->start()); // running: nothing more
    EXPECT_EQ(indexerEvents(), std::vector<std::string>{"start"});
}

// Disabling stops the index but keeps the request, so enabling starts it again without a new call.
TEST_F(FolderIntelligenceServiceTest, DisablingStopsAndEnablingRestartsOnTheSameParts) {
    makeService(fakeParts());
    enable(true);
    EXPECT_TRUE(service->start());
    enable(false);
    EXPECT_FALSE(service->isRunning());
    enable(true);
    EXPECT_TRUE(service->isRunning());
    EXPECT_EQ(indexerEvents(), (std::vector<std::string>{"start", "stop", "start"}));
    // The restart uses the indexer that was already built.
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(reporter->calls(), std::vector<std::string>{"enabled start succeeded"}); // the start() was not told
}

// Without the withdrawal, the deferred request would start the index as soon as the feature is
// enabled.
TEST_F(FolderIntelligenceServiceTest, StopWithdrawsTheRequestSoEnablingStartsNothing) {
    makeService(fakeParts());
    EXPECT_FALSE(service->start());
    service->stop();
    enable(true);
    EXPECT_FALSE(service->isRunning());
    EXPECT_EQ(builds, 0);
}

// Takes both ways a start can fail: called while enabled, where the caller gets the exception, and
// deferred, where the reporter is told. In both cases the request is gone afterwards.
TEST_F(FolderIntelligenceServiceTest, FailedStartsClearTheRequestAndAreLogged) {
    makeService(fakeParts());
    enable(true);
    EXPECT_TRUE(service->start());
    service->stop();
    indexer->failStart = true;
    EXPECT_THROW((void)service->start(), std::runtime_error); // enabled: starts at once and fails
    EXPECT_FALSE(service->isRunning());
    enable(false);
    enable(true); // the failed start() cleared the request
    // The last "start" is the failed attempt. Disabling added no "stop", since nothing was
    // running, and enabling added no further "start", since the request was cleared.
    EXPECT_EQ(indexerEvents(), (std::vector<std::string>{"start", "stop", "start"}));

    enable(false);
    EXPECT_FALSE(service->start());
    enable(true); // the deferred start fails on enabling
    enable(false);
    enable(true); // and is not retried
    // Exactly one more attempt, from the deferred request; switching off and on again did not
    // repeat it.
    EXPECT_EQ(indexerEvents(), (std::vector<std::string>{"start", "stop", "start", "start"}));
    // One entry for two failures: the first was thrown to its caller, and only the one on enabling
    // is reported. The log below has both.
    EXPECT_EQ(reporter->calls(), std::vector<std::string>{"enabled start failed: start failed"});
    EXPECT_EQ(sink->messages(),
              (std::vector<std::string>{"Index failed to start: start failed",
                                        "Index failed to start when Folder Intelligence was enabled: start failed"}));
    for (const auto& line : sink->lines()) {
        EXPECT_EQ(line.category, "FolderIntelligenceLifecycle");
        EXPECT_EQ(line.source, "FolderIntelligenceService/FolderIntelligenceService");
        EXPECT_EQ(line.type, Platform::OSLog::LogType::error);
    }
}

// Immediate work throws on an index that is not running, while the statistics are simply absent.
// None of the three builds the parts.
TEST_F(FolderIntelligenceServiceTest, ImmediateWorkAndStatisticsNeedARunningIndex) {
    makeService(fakeParts());
    EXPECT_EQ(errorOf<FolderIndexDatabaseError>([&] { service->runJournalPollNow(); }),
              FolderIndexDatabaseError::notOpen());
    EXPECT_EQ(errorOf<FolderIndexDatabaseError>([&] { service->runFullScanNow(); }),
              FolderIndexDatabaseError::notOpen());
    EXPECT_EQ(service->indexStats(Date::now()), std::nullopt);
    EXPECT_EQ(builds, 0);
}

TEST_F(FolderIntelligenceServiceTest, DeletingRemovesTheFilesAndRestartsWhatShouldRun) {
    makeService(fakeParts());
    writeIndexFile();
    service->deleteIndex(); // stopped and not requested: removed, nothing starts
    EXPECT_FALSE(std::filesystem::exists(databaseFile()));
    EXPECT_EQ(builds, 0);

    enable(true);
    EXPECT_TRUE(service->start());
    writeIndexFile();
    service->deleteIndex();
    EXPECT_FALSE(std::filesystem::exists(databaseFile()));
    EXPECT_TRUE(service->isRunning());
    // The deletion stops the index before it removes the file and starts it again afterwards,
    // because it is still requested and enabled.
    EXPECT_EQ(indexerEvents(), (std::vector<std::string>{"start", "stop", "start"}));
    EXPECT_EQ(builds, 1);

    // A restart that fails after a deletion is the deletion's failure; the request stays.
    indexer->failStart = true;
    // The file is already gone from the deletion above, and that is no error; the exception comes
    // from the restart.
    EXPECT_THROW(service->deleteIndex(), std::runtime_error);
    EXPECT_FALSE(service->isRunning());
    indexer->failStart = false;
    // Off and on again starts the index without a new start(), which shows that the request
    // survived. A failed start() clears it, a failed restart does not.
    enable(false);
    enable(true);
    EXPECT_TRUE(service->isRunning());
}

// Cancelling a caller does not withdraw an operation that is already queued: it still runs, and
// the caller gets its real outcome.
TEST_F(FolderIntelligenceServiceTest, ACancelledCallerWaitsForItsOperationAndHearsHowItEnded) {
    makeService(fakeParts());
    enable(true);
    EXPECT_TRUE(service->start());
    writeIndexFile();
    // The lifecycle queue is held in a stop while two callers queue behind it and are cancelled.
    std::promise<void> release;
    // The gate must be set before the stop begins, or the stop would run straight through.
    indexer->stopGate = release.get_future().share();
    auto stopping = std::async(std::launch::async, [&] { service->stop(); });
    // From here on the stop holds the lifecycle queue, so the two tasks can only line up behind
    // it.
    while (indexer->stopsEntered == 0) {
        std::this_thread::yield();
    }
    // Which of the two gets into the queue first does not matter. The stop has withdrawn the
    // request, so the deletion restarts nothing and the scan finds no open index in either order.
    const Platform::Concurrency::Task<void> deleting([&] { service->deleteIndex(); });
    const Platform::Concurrency::Task<void> scanning([&] { service->runFullScanNow(); });
    deleting.cancel();
    scanning.cancel();
    // Released only after both cancellations, so neither operation can have finished before its
    // caller was cancelled.
    release.set_value();
    stopping.get();
    // The deletion ran and says so; the scan ran after the stop and reports its own error, not the cancellation.
    EXPECT_TRUE(deleting.result().has_value());
    EXPECT_FALSE(std::filesystem::exists(databaseFile()));
    EXPECT_EQ(errorOf<FolderIndexDatabaseError>([&] { scanning.value(); }), FolderIndexDatabaseError::notOpen());
    EXPECT_FALSE(service->isRunning());
}

TEST_F(FolderIntelligenceServiceTest, AReporterThatCallsBackIsRefusedInsteadOfDeadlocking) {
    const auto reentering = std::make_shared<ReenteringReporter>();
    auto [stream, continuation] = Platform::Concurrency::AsyncStream<bool>::makeStream();
    // Made by hand and not with makeService, because the service needs the reentering reporter.
    // The enablement stream is therefore local too, and enable() cannot be used.
    service = FolderIntelligenceService::make(std::move(stream), databaseInfo, fakeParts(), reentering, sink);
    // Set before the feature is enabled, as the callback uses the pointer without checking it.
    reentering->service = service;
    EXPECT_FALSE(service->start()); // requested, and started once enabled
    continuation.yield(true);
    // Taken after the value is sent. If the callback has already run, the condition below holds at
    // once and no notification is needed.
    std::unique_lock guard(reentering->lock);
    // The bound only keeps a deadlocked queue from hanging the run.
    ASSERT_TRUE(reentering->changed.wait_for(guard, std::chrono::minutes(1),
                                             [&] { return !reentering->outcomes.empty(); }));
    EXPECT_EQ(reentering->outcomes,
              (std::vector<std::string>{"FolderIntelligenceService was called from its own lifecycle queue; a "
                                        "reporter must not call back into the service from its callbacks"}));
    // Released before the next line waits for the lifecycle queue, whose callback takes the same
    // lock.
    guard.unlock();
    // The refused call harmed nothing: the start it was told about still stands.
    EXPECT_TRUE(service->isRunning());
}

// The deletion is refused because of where the file lies, but the stop that came before it must
// still be undone.
TEST_F(FolderIntelligenceServiceTest, AnIndexOutsideTheContainerIsNeverDeletedButStillRestarted) {
    // Replaced before the service is made, since both the service and the builders take the info
    // from this field.
    databaseInfo = info(false);
    makeService(fakeParts());
    enable(true);
    EXPECT_TRUE(service->start());
    writeIndexFile();
    // Two things go wrong in this call, and the caller must hear of the refused deletion, not of
    // the failed restart.
    indexer->failStart = true; // the restart's failure is dropped
    EXPECT_EQ(errorOf<FolderIndexDeleteError>([&] { service->deleteIndex(); }),
              FolderIndexDeleteError::outsideAppContainer());
    EXPECT_TRUE(std::filesystem::exists(databaseFile()));
    EXPECT_EQ(indexerEvents(), (std::vector<std::string>{"start", "stop", "start"}));
    indexer->failStart = false;
    // The request outlived the failed restart, so this second refusal brings the index back up.
    EXPECT_EQ(errorOf<FolderIndexDeleteError>([&] { service->deleteIndex(); }),
              FolderIndexDeleteError::outsideAppContainer());
    EXPECT_TRUE(service->isRunning());
}

// Reads take the parts that are already there. Before the first build they report that the index
// is not open, and they do not build it.
TEST_F(FolderIntelligenceServiceTest, PredictionReadsNeverBuildOrWaitForTheLifecycleQueue) {
    // The predictor is needed here: without one, a read would answer with no prediction and not
    // reach the closed database.
    makeService(fakeParts(true));
    EXPECT_EQ(errorOf<FolderIndexDatabaseError>([&] { (void)service->prediction("/a"); }),
              FolderIndexDatabaseError::notOpen());
    EXPECT_EQ(errorOf<FolderIndexDatabaseError>([&] { (void)service->predictions("/a"); }),
              FolderIndexDatabaseError::notOpen());
    EXPECT_EQ(errorOf<FolderIndexDatabaseError>([&] { (void)service->predict("/a"); }),
              FolderIndexDatabaseError::notOpen());
    EXPECT_EQ(builds, 0);

    enable(true);
    EXPECT_TRUE(service->start());
    // The lifecycle queue is busy stopping; the read answers from the closed database at once.
    std::promise<void> release;
    // A read that went through the lifecycle queue would hang, because the gate opens only after
    // the read has returned.
    indexer->stopGate = release.get_future().share();
    auto stopping = std::async(std::launch::async, [&] { service->stop(); });
    EXPECT_EQ(errorOf<FolderIndexDatabaseError>([&] { (void)service->prediction("/a"); }),
              FolderIndexDatabaseError::notOpen());
    release.set_value();
    stopping.get();
}

// With parts but no predictor the reads succeed and are empty, unlike the reads before a build,
// which throw.
TEST_F(FolderIntelligenceServiceTest, WithoutAPredictorThereAreNoPredictions) {
    makeService(fakeParts(false));
    enable(true);
    EXPECT_TRUE(service->start());
    EXPECT_EQ(service->prediction("/a"), std::nullopt);
    EXPECT_TRUE(service->predictions("/a").empty());
    EXPECT_TRUE(std::holds_alternative<FolderPredictionResult::NotIndexed>(service->predict("/a").value()));
}

// Checks what the public type keeps of the stored prediction: absent parts stay absent, and the
// date and the stale flag pass through.
TEST(FolderIntelligenceServiceConversion, ThePublicPredictionKeepsTheDecodedValues) {
    const auto at = Date::fromTimeIntervalSince1970(1'700'000'000);
    FolderPredictions values{"/a",
                             3600.0,
                             FolderArchetype{std::nullopt, 2, 0.5},
                             FolderLineage{FolderLineage::Label::app, std::nullopt, std::nullopt, 0.9},
                             at,
                             true};
    const auto converted = FolderIntelligenceService::publicPrediction(values);
    // The archetype has no name, so its cluster 2 and its 0.5 are dropped, but an archetype
    // without a name is still present. An app label without a bundle becomes an unknown owner, and
    // its 0.9 is dropped as well.
    EXPECT_EQ(converted, FolderPrediction("/a", 3600.0, FolderPrediction::Archetype(std::nullopt),
                                          FolderPrediction::Owner::unknown(), at, true));
    // No archetype at all converts to none, which differs from the unnamed one above.
    values.archetype.reset();
    // An orphan with a removed bundle keeps both the bundle and the probability: "b_1" and 0.7
    // arrive unchanged.
    values.lineage = FolderLineage{FolderLineage::Label::orphan, std::nullopt, "b_1", 0.7};
    EXPECT_EQ(FolderIntelligenceService::publicPrediction(values),
              FolderPrediction("/a", 3600.0, std::nullopt, FolderPrediction::Owner::removedApp("b_1", 0.7), at, true));
    values.lineage.reset();
    values.coldness.reset();
    EXPECT_EQ(FolderIntelligenceService::publicPrediction(values),
              FolderPrediction("/a", std::nullopt, std::nullopt, std::nullopt, at, true));
}

/// The database file made with another key: SQLite reads it as "not a database".
void writeIndexWithAnotherKey(const URL& url) {
    // The info provider of the app takes its key from the store, so a small local one supplies the
    // other key for the same file.
    class OtherKey final : public FolderIndexDatabaseInfoProviding {
    public:
        explicit OtherKey(URL url) : url_(std::move(url)) {}
        URL databaseURL() const override { return url_; }
        Platform::Foundation::Data databaseKey() const override {
            return Platform::Foundation::Data::fromString("another-key-of-thirty-two-bytes!");
        }

    private:
        URL url_;
    };
    FolderIndexDatabase other(std::make_shared<OtherKey>(url));
    // Creates the file and writes to it under the other key, so there is encrypted content that
    // the stored key cannot read.
    other.bootstrap();
    // Closed so that the service later meets a file with the wrong key and not one that is in use.
    other.close();
}

// The same mismatch has two outcomes. Inside the container the index is replaced and the start
// succeeds; outside it the start fails and the file stays as it was.
TEST_F(FolderIntelligenceServiceTest, AnIndexUnderAnotherKeyIsReplacedInsideTheContainerOnly) {
    writeIndexWithAnotherKey(databaseInfo->databaseURL());
    makeService(realParts());
    enable(true);
    EXPECT_TRUE(service->start());
    EXPECT_TRUE(service->indexStats(Date::now()).has_value()); // a new index under the stored key
    service->stop();

    service.reset();
    // Uses the same secret store as before, so the key is unchanged and only the place of the file
    // differs.
    databaseInfo = info(false);
    writeIndexWithAnotherKey(databaseInfo->databaseURL());
    const auto before = std::filesystem::file_size(databaseFile());
    makeService(realParts());
    enable(true);
    EXPECT_EQ(errorOf<FolderIndexDatabaseError>([&] { (void)service->start(); }),
              FolderIndexDatabaseError::keyRejected());
    EXPECT_TRUE(std::filesystem::exists(databaseFile()));
    // An equal size as well as an existing file: an index that was removed and made anew would
    // also exist.
    EXPECT_EQ(std::filesystem::file_size(databaseFile()), before);
}

// A locked index cannot be checked against the key. That must not be taken for a rejected key,
// because a rejected index inside the container is replaced.
TEST_F(FolderIntelligenceServiceTest, ABusyKeyCheckRemovesNothing) {
    // A first start makes the index under the stored key; another connection then holds it locked.
    makeService(realParts());
    enable(true);
    EXPECT_TRUE(service->start());
    service->stop();
    auto holder = Platform::SQLite::Database::openUnconfigured(databaseFile(),
                                                               Platform::SQLite::Database::OpenMode::readWriteCreate);
    // The key has to be given before the first statement that reads the file, since the pages
    // cannot be decrypted without it.
    holder->key(databaseInfo->databaseKey().bytes());
    // BEGIN EXCLUSIVE takes the lock at once, and the table makes the transaction a real write.
    // The exclusive locking mode holds the file lock even after the transaction ends.
    holder->execute("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; CREATE TABLE busy (x)");
    std::exception_ptr error;
    try {
        (void)service->start(); // waits out the busy timeout
    } catch (...) {
        error = std::current_exception();
    }
    // An error of the index's own type would include the rejected key; the lock has to come
    // through as a different error.
    EXPECT_FALSE(Platform::Core::holds<FolderIndexDatabaseError>(error)) << Platform::Core::describe(error);
    // The pointer stays null if the start succeeded, which would mean that the lock was not in
    // effect.
    EXPECT_NE(error, nullptr);
    // Takes the extra table back, so the index keeps the content it had before.
    holder->execute("ROLLBACK");
    // The rollback does not free the file in exclusive locking mode; closing the connection does.
    holder.reset();
    EXPECT_TRUE(std::filesystem::exists(databaseFile()));
    // The failed start cleared its request, so a new call is needed. It succeeds with the key and
    // file from the first start.
    EXPECT_TRUE(service->start()); // the same index opens again
}

// Follows a real folder on disk from the deferred start through the first tick to a prediction.
TEST_F(FolderIntelligenceServiceTest, EndToEndEnablingStartsTheIndexAndPredicts) {
    // The models must be in place before the feature is enabled, because that is when the parts
    // are built and the bundle is loaded.
    Testing::writeToyModelBundle(temporary.path() / "models");
    const std::string folder = (temporary.path() / "home" / "Projects" / "site" / "web" / "app").string();
    // Lies under the home folder given to the parts, which is the root that is indexed.
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/main.c") << "int main(void) { return 0; }\n";
    makeService(realParts(true));
    EXPECT_FALSE(service->start());
    enable(true);
    // Asserted, because the checks below mean nothing if the index did not start.
    ASSERT_TRUE(reporter->waitFor("enabled start succeeded"));
    ASSERT_TRUE(reporter->waitFor("finished vacuum")); // the first tick ran
    // Asked only after the first tick, when the folder is in the index; a folder that is not there
    // gives NotIndexed.
    const auto result = service->predict(folder);
    ASSERT_TRUE(std::holds_alternative<FolderPrediction>(result.value()));
    EXPECT_EQ(std::get<FolderPrediction>(result.value()).path(), folder);
    EXPECT_FALSE(std::get<FolderPrediction>(result.value()).isStale());
    // The prediction just made can now be read back without computing it again, and the list for
    // the folder holds that one entry.
    EXPECT_TRUE(service->prediction(folder).has_value());
    EXPECT_EQ(service->predictions(folder).size(), 1u);
    service->stop(); // returns once the index work queue is idle
    EXPECT_FALSE(service->isRunning());
}

// No models folder is written, so the start succeeds without a predictor and the statistics still
// work.
TEST_F(FolderIntelligenceServiceTest, EndToEndWithoutModelsTheIndexRunsWithoutPredictions) {
    makeService(realParts());
    enable(true);
    EXPECT_TRUE(service->start());
    ASSERT_TRUE(reporter->waitFor("finished vacuum"));
    EXPECT_EQ(reporter->count("models unavailable"), 1u);
    // The answer is a normal result and not an error, as with the fake parts that have no
    // predictor.
    EXPECT_TRUE(std::holds_alternative<FolderPredictionResult::NotIndexed>(service->predict("/a").value()));
    EXPECT_TRUE(service->indexStats(Date::now()).has_value());
    service->stop();
}

} // namespace
} // namespace CapabilityFront
