/*
 * Runs the predictor on a real executor, with a scripted database and query and toy models behind
 * the pipeline. A daily pass begins in a tick's final step, runs its first chunk there, queues
 * each later chunk as new work and stores the pass time once it has drained. Tests step in through
 * a hook that fires while a chunk is being fetched, wait for the executor to drain, and then
 * compare the recorded events, log messages and stored time. The last two tests cover reading
 * stored rows and predicting one folder on demand.
 */
#include "FolderPredictionTesting.hpp"

#include <CapabilityFront/FolderIntelligenceService/FolderPredictionPayloads.hpp>
#include <CapabilityFront/FolderIntelligenceService/FolderPredictor.hpp>

#include <Platform/Concurrency/CancellationError.hpp>

#include <gtest/gtest.h>

#include <condition_variable>
#include <thread>

namespace CapabilityFront {
namespace {

using Platform::Foundation::Date;
using Testing::folderScan;

class FolderPredictorTest : public testing::Test {
protected:
    void SetUp() override {
        database =
            std::make_shared<Testing::ScriptedDatabase>(std::make_shared<Testing::TestInfoProvider>(temporary.path()));
        database->bootstrap();
        query = std::make_shared<Testing::ScriptedQuery>(database);
    }
    // Queued work reaches back into the fixture through this, for the clock and the script, so it
    // has to finish before the members are destroyed.
    void TearDown() override { executor->waitUntilIdle(); }

    // The pipeline is also kept in the fixture so that a test can open or close a pass on the very
    // one the predictor uses. It logs to its own sink, which lets tests compare the predictor's
    // messages exactly.
    std::shared_ptr<FolderPredictor> makePredictor() {
        pipeline = std::make_shared<FolderPredictionPipeline>(
            query, database, models.source(), inventory.function(), [this] { return clock(); }, pipelineSink);
        return std::make_shared<FolderPredictor>(
            pipeline, database, executor, [this] { return clock(); }, sink);
    }
    Date clock() {
        // The time is read both from the test thread and from work on the executor.
        std::lock_guard guard(lock);
        return now;
    }
    void setClock(Date date) {
        std::lock_guard guard(lock);
        now = date;
    }
    /// A tick's final step, as the orchestrator runs it, waited for.
    void finalStep(const std::shared_ptr<FolderPredictor>& predictor) {
        executor->submit(
            [predictor](const IndexWorkExecutor::Token& token) { predictor->scheduleDailyPassIfDue(token); });
        drain();
    }
    /// Waits until nothing is queued, including work queued by the work that ran.
    void drain() {
        do {
            executor->waitUntilIdle();
        } while (executor->outstandingCount() > 0);
    }
    /// Chunks of two: a full cold list before any cursor, nothing after one.
    void scriptTwoChunks() {
        database->script =
            [this](const std::string& modelID,
                   const std::optional<std::string>& afterPath) -> std::optional<std::vector<FolderRecord>> {
            // The other models are asked for their lists too. Recording just the cold request
            // gives one event per chunk.
            if (modelID == "cold") {
                std::lock_guard guard(lock);
                events.push_back(afterPath ? "chunk after " + *afterPath : "first chunk");
                // The hook runs with lock held, and std::mutex is not recursive. A hook must not
                // call recorded() or clock() itself; it may submit work that takes the lock later.
                if (onChunk) {
                    onChunk(afterPath);
                }
            }
            // An empty list after the cursor is what lets the pass finish with its second chunk.
            if (afterPath || modelID != "cold") {
                return std::vector<FolderRecord>{};
            }
            std::vector<FolderRecord> list;
            // The paths run from /gone/1000 to /gone/1511. Starting at 1000 keeps four digits, so
            // text order equals number order and the last path, /gone/1511, becomes the cursor of
            // the next chunk.
            for (int index = 0; index < 512; ++index) {
                list.emplace_back(0, std::nullopt, folderScan("/gone/" + std::to_string(1000 + index)), "~/x",
                                  EventCounters{}, std::nullopt, std::nullopt, std::nullopt, 0);
            }
            return list;
        };
    }
    std::vector<std::string> recorded() {
        std::lock_guard guard(lock);
        return events;
    }

    std::mutex lock;
    Date now = Date::fromTimeIntervalSince1970(1'700'000'000); // guarded by lock
    std::vector<std::string> events;                           // guarded by lock
    // Set or cleared by a test only while the executor has no work, since the script reads it
    // during a chunk.
    std::function<void(const std::optional<std::string>&)> onChunk;
    Testing::TemporaryFolder temporary;
    Testing::ToyModels models;
    Testing::FakeInventory inventory;
    std::shared_ptr<Testing::RecordingLogSink> sink = std::make_shared<Testing::RecordingLogSink>();
    std::shared_ptr<Testing::RecordingLogSink> pipelineSink = std::make_shared<Testing::RecordingLogSink>();
    std::shared_ptr<Testing::ScriptedDatabase> database;
    std::shared_ptr<Testing::ScriptedQuery> query;
    std::shared_ptr<FolderPredictionPipeline> pipeline;
    std::shared_ptr<IndexWorkExecutor> executor = std::make_shared<IndexWorkExecutor>("test.index-work");
};

TEST_F(FolderPredictorTest, ThePassIsDueWithoutATimeAfterMoreThanADayOrWhenTheClockWentBack) {
    const auto predictor = makePredictor();
    EXPECT_TRUE(predictor->isDailyPassDue());
    // The offset places the last pass relative to now. Exactly 86400 seconds ago is not yet due,
    // 86401 is, and a time 10 seconds ahead means the clock went back, which also makes the pass
    // due.
    const std::vector<std::pair<double, bool>> cases{{-86400, false}, {-86401, true}, {+10, true}, {-1, false}};
    for (const auto& [offset, due] : cases) {
        database->setLastPredictionPassAt(now.addingTimeInterval(offset));
        EXPECT_EQ(predictor->isDailyPassDue(), due) << offset;
    }
}

TEST_F(FolderPredictorTest, ANewIndexRunsTheFirstChunkInsideTheTicksWorkItemAndStoresThePassTime) {
    const std::string home = realHomeDirectoryPath();
    (void)database->upsertFolders({folderScan(home + "/Projects/a/b/c")}, now, std::nullopt);
    const auto predictor = makePredictor();
    std::size_t rowsAfterStep = 0;
    executor->submit([&](const IndexWorkExecutor::Token& token) {
        predictor->scheduleDailyPassIfDue(token);
        // Counted inside the same work item, so the rows can only be there if the first chunk ran
        // within the call and was not queued. The three rows are one for each model.
        rowsAfterStep = database->predictions(home + "/Projects/a/b/c").size();
    });
    drain();
    EXPECT_EQ(rowsAfterStep, 3u);
    EXPECT_EQ(database->lastPredictionPassAt(), now);
    EXPECT_EQ(sink->messages(), std::vector<std::string>{});

    // Not due again for a day: the next final step reads the time and does nothing.
    const int saves = database->saves;
    finalStep(predictor);
    EXPECT_EQ(database->saves, saves);
}

TEST_F(FolderPredictorTest, LaterChunksAreQueuedBehindATickThatArrivedMeanwhile) {
    scriptTwoChunks();
    const auto predictor = makePredictor();
    onChunk = [&](const std::optional<std::string>& afterPath) {
        if (!afterPath) { // a tick comes in while the first chunk runs; its final step finds the chunk queued
            // Submitted while the first chunk is still running, so it enters the queue before the
            // predictor can add the second chunk. The order is therefore first chunk, tick, second
            // chunk.
            executor->submit([&, predictor](const IndexWorkExecutor::Token& token) {
                {
                    std::lock_guard guard(lock);
                    events.push_back("tick");
                }
                predictor->scheduleDailyPassIfDue(token);
            });
        }
    };
    finalStep(predictor);
    EXPECT_EQ(recorded(), (std::vector<std::string>{"first chunk", "tick", "chunk after /gone/1511"}));
    EXPECT_EQ(sink->messages(), std::vector<std::string>{}); // no second pass was begun
    EXPECT_EQ(database->lastPredictionPassAt(), now);
    // The tick found the pass still in progress and left no chunk of its own behind.
    EXPECT_EQ(executor->outstandingCount(), 0u);
}

TEST_F(FolderPredictorTest, AFailedChunkClosesThePassAndTheNextTickStartsOverWithoutACursor) {
    scriptTwoChunks();
    const auto predictor = makePredictor();
    onChunk = [&](const std::optional<std::string>& afterPath) {
        if (afterPath) {
            // The first chunk succeeds and the second one fails, so the pass breaks off when it
            // already has a cursor.
            throw std::runtime_error("query failed");
        }
    };
    finalStep(predictor);
    EXPECT_EQ(sink->messages(), std::vector<std::string>{"Prediction pass failed: query failed"});
    const auto line = sink->lines().front();
    // Errors in a queued chunk are logged under this source; errors while scheduling use the plain
    // name without the suffix.
    EXPECT_EQ(line.source, "FolderIntelligenceService/FolderPredictor+DailyPass");
    EXPECT_EQ(line.type, Platform::OSLog::LogType::default_);
    // Without a stored time the pass stays due, so the next final step may begin again at once.
    EXPECT_EQ(database->lastPredictionPassAt(), std::nullopt);

    onChunk = nullptr;
    {
        std::lock_guard guard(lock);
        events.clear();
    }
    finalStep(predictor);
    // The new pass asks for the list without a cursor again; it does not resume after /gone/1511.
    EXPECT_EQ(recorded(), (std::vector<std::string>{"first chunk", "chunk after /gone/1511"}));
    EXPECT_EQ(database->lastPredictionPassAt(), now);
}

TEST_F(FolderPredictorTest, AStrandedPassIsClosedByTheNextFinalStepWhichBeginsANewOne) {
    scriptTwoChunks();
    const auto predictor = makePredictor();
    onChunk = [&](const std::optional<std::string>& afterPath) {
        if (!afterPath) { // the index stops after this chunk, before the queued one runs
            // This item is queued ahead of the second chunk. When it runs, the second chunk is
            // already waiting behind it and is dropped, so nothing is left to close the pass.
            executor->submit([this](const IndexWorkExecutor::Token&) { executor->cancelPending(); });
        }
    };
    finalStep(predictor);
    EXPECT_EQ(recorded(), std::vector<std::string>{"first chunk"});
    EXPECT_THROW((void)pipeline->beginStalePass(), FolderPredictionPipelineError); // still open

    onChunk = nullptr;
    finalStep(predictor);
    // The events were not cleared: the first entry belongs to the stranded pass, the other two to
    // the new one.
    EXPECT_EQ(recorded(), (std::vector<std::string>{"first chunk", "first chunk", "chunk after /gone/1511"}));
    EXPECT_EQ(sink->messages(), std::vector<std::string>{});
    EXPECT_EQ(database->lastPredictionPassAt(), now);
}

TEST_F(FolderPredictorTest, SchedulingFailuresAreLoggedAndNothingIsRun) {
    const auto predictor = makePredictor();
    (void)pipeline->beginStalePass(); // a pass is open elsewhere
    // The predictor did not begin the open pass, so it does not treat it as a stranded one of its
    // own. The pipeline refuses a second pass and the refusal is logged.
    finalStep(predictor);
    EXPECT_EQ(sink->messages(), std::vector<std::string>{"Prediction pass failed: overlappingStalePass"});
    EXPECT_EQ(sink->lines().front().source, "FolderIntelligenceService/FolderPredictor");
    // Closes the pass opened above, so that the second half can begin one and reach the write of
    // the pass time.
    pipeline->endStalePass();

    sink->clear();
    database->failPassTime = true;
    finalStep(predictor);
    EXPECT_EQ(sink->messages(), std::vector<std::string>{"Prediction pass failed: pass time not stored"});
    EXPECT_NO_THROW(pipeline->endStalePass());
    EXPECT_NO_THROW((void)pipeline->beginStalePass()); // the drained pass was closed before the failed write
}

TEST_F(FolderPredictorTest, SubtreeRowsBecomeOneViewPerFolderWithTheFullStalenessRule) {
    // Without a lineage model, cold and archetype rows make a complete set. Otherwise /a would be
    // stale for lack of a lineage row.
    models.withLineage = false;
    const auto predictor = makePredictor();
    (void)database->upsertFolders({folderScan("/a"), folderScan("/a/b"), folderScan("/ab")}, now, std::nullopt);
    // The rows are dated a minute after the folders were put in the index, so that activity does
    // not make them stale.
    const auto later = now.addingTimeInterval(60);
    database->savePredictions({
        FolderPredictionRecord("/a", "cold", "toy-2", coldPayload(1), later),
        FolderPredictionRecord("/a", "archetype", "toy-2", archetypePayload("idle", 0, 0.5),
                               later.addingTimeInterval(5)),
        FolderPredictionRecord("/a/b", "cold", "toy-2", coldPayload(2), later),
        FolderPredictionRecord("/ab", "cold", "toy-2", coldPayload(3), later),
    });
    const auto views = predictor->predictions("/a");
    // /ab begins with the same letters as /a but is not inside it, so its row must not appear.
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0].path, "/a");
    EXPECT_FALSE(views[0].isStale);
    EXPECT_EQ(views[0].computedAt, later); // the earliest row
    EXPECT_EQ(views[0].archetype->name, "idle");
    EXPECT_EQ(views[1].path, "/a/b");
    EXPECT_TRUE(views[1].isStale); // no archetype row
    // No rows give no view, even though the folder itself is indexed.
    EXPECT_EQ(predictor->folderPredictions("/a", {}), std::nullopt);
}

TEST_F(FolderPredictorTest, PredictNowWaitsItsTurnAndGivesFreshRowsOrNone) {
    const std::string home = realHomeDirectoryPath();
    const std::string folder = home + "/Projects/a/b/c";
    (void)database->upsertFolders({folderScan(folder)}, now, std::nullopt);
    const auto predictor = makePredictor();
    EXPECT_EQ(predictor->predictNow("/not/indexed"), std::nullopt);
    const auto fresh = predictor->predictNow(folder);
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(fresh->isStale);
    EXPECT_TRUE(fresh->coldness && fresh->archetype && fresh->lineage);
    EXPECT_EQ(database->predictions(folder).size(), 3u);

    // Cancelled before its turn: the caller gets the cancellation error.
    std::mutex gate;
    // Taken before the blocking item is submitted, so that this item holds up the worker until the
    // lock is released.
    std::unique_lock held(gate);
    executor->submit([&](const IndexWorkExecutor::Token&) { std::lock_guard wait(gate); });
    std::exception_ptr error;
    // predictNow blocks until its work item is done or cancelled, so it needs a thread of its own
    // while this one does the cancelling.
    std::thread caller([&] {
        try {
            (void)predictor->predictNow(folder);
        } catch (...) {
            error = std::current_exception();
        }
    });
    // Two outstanding items are the blocked one and the caller's. Cancelling sooner could miss the
    // caller's item, which would then run normally.
    while (executor->outstandingCount() < 2) {
        std::this_thread::yield();
    }
    // Has to come before the gate opens, or the worker could start the prediction first.
    executor->cancelPending();
    held.unlock();
    // The join also makes it safe to read error, which the other thread writes without a lock.
    caller.join();
    EXPECT_TRUE(Platform::Core::holds<Platform::Concurrency::CancellationError>(error));
}

} // namespace
} // namespace CapabilityFront
