/*
 * Drives the orchestrator of the index steps through whole ticks and compares what happened with
 * an expected list of text entries. A manual scheduler delivers the tick on the test's thread, the
 * real executor runs the steps on its own, and the fake scanner, the fake poller and the
 * orchestrator's callbacks all write into one journal, so their relative order shows. The database
 * is a real one, and the times stored in it decide which steps are due. Tests must wait for the
 * executor to become idle before they read the journal.
 */
#include "FolderIndexTesting.hpp"

#include <CapabilityFront/FolderIntelligenceIndexing/FolderIndexScanning.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexDatabase.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/journal/FolderIndexPolling.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/running/IndexPathPolicy.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/running/IndexTickScheduling.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/running/IndexWorkCancelled.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/running/IndexingOrchestrator.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace CapabilityFront;
using CapabilityFront::Testing::TemporaryFolder;
using CapabilityFront::Testing::TestInfoProvider;
using Platform::Foundation::Date;
using Step = IndexingOrchestrator::Step;
using Scope = FolderIndexScanScope;

/// What happened during the ticks, in order, as text.
class Journal {
public:
    void add(std::string entry) {
        std::lock_guard guard(mutex_);
        entries_.push_back(std::move(entry));
    }
    // Returns a copy, so a test can compare the entries while the executor's thread may still add
    // more.
    std::vector<std::string> entries() {
        std::lock_guard guard(mutex_);
        return entries_;
    }
    void clear() {
        std::lock_guard guard(mutex_);
        entries_.clear();
    }

private:
    std::mutex mutex_;
    std::vector<std::string> entries_;
};

class FakeScanner final : public FolderIndexScanning {
public:
    explicit FakeScanner(Journal& journal) : journal_(journal) {}
    // Set this before the tick that should use it; it runs on the executor's thread and may block
    // or throw to play a slow or failing scan.
    std::function<void(Scope)> behaviour;
    FolderIndexScanOutcome scan(Scope scope, const CancellationCheck&) override {
        // Recorded before behaviour runs, so that a scan which throws still leaves its entry. The
        // number is the scope's value: in these tests 0 is the full scan, 1 the roots and 2 the
        // subtrees.
        journal_.add("scan " + std::to_string(static_cast<int>(scope)));
        if (behaviour) {
            behaviour(scope);
        }
        // The 3 comes back as the item count in "finished fullScan 3". No scan time is stored in
        // the database, so a full scan stays due on the next tick.
        return {{}, 3, {}};
    }

private:
    Journal& journal_;
};

class FakePoller final : public FolderIndexPolling {
public:
    explicit FakePoller(Journal& journal) : journal_(journal) {}
    std::function<void()> behaviour;
    FolderIndexPollOutcome poll(const CancellationCheck&) override {
        journal_.add("poll");
        if (behaviour) {
            behaviour();
        }
        FolderIndexPollOutcome outcome;
        // A number different from the scanner's 3 shows that each outcome is reported under its
        // own step.
        outcome.replayedEventCount = 7;
        return outcome;
    }

private:
    Journal& journal_;
};

/// Ticks when the test says so, on the test's thread.
class ManualScheduler final : public IndexTickScheduling {
public:
    void onTick(Handler handler) override {
        std::lock_guard guard(mutex_);
        handler_ = std::move(handler);
    }
    void start() override {
        started = true;
        // Ticks at once, as the real scheduler does on every start.
        tick();
    }
    void stop() override { started = false; }
    // Does not look at started, so a test can still deliver a tick after stop() and see how the
    // orchestrator takes it.
    void tick() {
        Handler handler;
        {
            std::lock_guard guard(mutex_);
            // The handler is copied under the lock and called after it is released, so it may call
            // back into onTick() without a deadlock.
            handler = handler_;
        }
        if (handler) {
            handler();
        }
    }
    bool started = false;

private:
    std::mutex mutex_;
    Handler handler_;
};

/// The real index, whose folder count fails on request.
class CountFailingDatabase final : public FolderIndexDatabase {
public:
    using FolderIndexDatabase::FolderIndexDatabase;
    // Atomic because the test sets it on its own thread while the executor's thread reads it.
    std::atomic<bool> failFolderCount = false;
    [[nodiscard]] std::optional<std::ptrdiff_t> folderCount() override {
        if (failFolderCount) {
            throw std::runtime_error("count failed");
        }
        return FolderIndexDatabase::folderCount();
    }
};

std::string stepName(Step step) {
    return std::string(Platform::Foundation::rawValue(step));
}

class IndexingOrchestratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tables must exist before the home root can be stored, so bootstrap() comes first.
        database->bootstrap();
        MonitoredRootSeeder::seedHomeRoot(*database, *policy);
        orchestrator = std::make_shared<IndexingOrchestrator>(
            database, scanner, poller, executor, scheduler, policy, IndexingConfiguration::standard(),
            [this] {
                // The orchestrator may ask for the time on the executor's thread, hence the lock.
                std::lock_guard guard(clockMutex);
                return now;
            },
            [this](Step step, std::exception_ptr error) {
                try {
                    std::rethrow_exception(error);
                } catch (const std::exception& e) {
                    journal.add("failed " + stepName(step) + ": " + e.what());
                }
            },
            [this](Step step, const IndexStepOutcome& outcome) {
                journal.add("finished " + stepName(step) + " " + std::to_string(outcome.processedItems) +
                            (outcome.vacuum ? " vacuumed" : ""));
            },
            [this](const FolderIndexHealth& health) {
                // " polled" would appear only if the database held a journal poll time. The fake
                // poller stores none, so a fresh index reports plain "health 0".
                journal.add("health " + std::to_string(health.folderCount) +
                            (health.lastJournalPollAt ? " polled" : ""));
            },
            [this](const IndexWorkExecutor::Token& token) { journal.add(token->isCancelled() ? "final?" : "final"); });
    }
    // The tick only queues work, so the wait is what makes the journal complete for the caller.
    void tickAndWait() {
        scheduler->tick();
        executor->waitUntilIdle();
    }

    TemporaryFolder temporary;
    // The home folder is only a path, which the fixture does not create. The database lies beside
    // it, in db, and not below it.
    std::string h = (temporary.path() / "home").string();
    std::shared_ptr<CountFailingDatabase> database =
        std::make_shared<CountFailingDatabase>(std::make_shared<TestInfoProvider>(temporary.path() / "db"));
    std::shared_ptr<IndexPathPolicy> policy = std::make_shared<IndexPathPolicy>(h, std::nullopt, nullptr);
    Journal journal;
    std::shared_ptr<FakeScanner> scanner = std::make_shared<FakeScanner>(journal);
    std::shared_ptr<FakePoller> poller = std::make_shared<FakePoller>(journal);
    std::shared_ptr<IndexWorkExecutor> executor = std::make_shared<IndexWorkExecutor>("test.indexWork");
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    std::mutex clockMutex;
    // A fixed time lets the tests compare stored times exactly.
    Date now = Date::fromTimeIntervalSince1970(1'700'000'000);
    // Declared last and so released first, because its callbacks use the journal and the clock
    // members above.
    std::shared_ptr<IndexingOrchestrator> orchestrator;
};

TEST_F(IndexingOrchestratorTest, TheFirstTickOnAFreshIndexRunsTheDueStepsInOrder) {
    orchestrator->start();
    executor->waitUntilIdle();
    // The two rescan steps are missing because the seeded home root needs no rescan and no subtree
    // is marked. Health is read between the prune and the vacuum, and "final" closes a tick that
    // was not cancelled.
    EXPECT_EQ(journal.entries(), (std::vector<std::string>{
                                     "scan 0",
                                     "finished fullScan 3",
                                     "poll",
                                     "finished journalPoll 7",
                                     "finished retentionPrune 0",
                                     "health 0",
                                     "finished vacuum 0",
                                     "final",
                                 }));
    EXPECT_EQ(database->lastRetentionPruneAt(), now);
    EXPECT_EQ(database->lastVacuumCheckAt(), now) << "recorded although the small file was not vacuumed";

    journal.clear();
    tickAndWait();
    EXPECT_EQ(journal.entries(),
              (std::vector<std::string>{"scan 0", "finished fullScan 3", "poll", "finished journalPoll 7", "final"}))
        << "the fake scanner and poller record no times; prune and vacuum wait a day";
}

TEST_F(IndexingOrchestratorTest, RootRescansAreDueOnlyForEnabledRootsInTheHomeFolder) {
    // With all four times set to now no step is due, so the first tick leaves only "final" and any
    // later scan entry must come from the rescan marks.
    database->setLastFullScanAt(now);
    database->setLastJournalPollAt(now);
    database->setLastRetentionPruneAt(now);
    database->setLastVacuumCheckAt(now);
    orchestrator->start();
    executor->waitUntilIdle();
    EXPECT_EQ(journal.entries(), (std::vector<std::string>{"final"}));

    // The path h + "x" begins with the same characters as the home folder but lies beside it, so
    // it is not due.
    const std::pair<std::string, bool> cases[] = {
        {temporary.path().string() + "/outside", false},
        {h + "x", false},
        {h + "/inside", true},
        {h, true},
    };
    for (const auto& [path, due] : cases) {
        journal.clear();
        database->upsertMonitoredRoot(MonitoredRootRecord(path, true, true, std::nullopt));
        tickAndWait();
        EXPECT_EQ(journal.entries().front() == "scan 1", due) << path;
        // The fake scanner does not clear the mark, so it is cleared here; otherwise a root from
        // one case would make the next case due as well.
        database->setNeedsRescan(false, path);
    }
    journal.clear();
    database->addSubtreesNeedingRescan({h + "/sub"});
    tickAndWait();
    EXPECT_EQ(journal.entries().front(), "scan 2");
}

TEST_F(IndexingOrchestratorTest, ATimestampInTheFutureCountsAsLongAgo) {
    // A stored time 60 s ahead of now can arise when the clock is set back. Taken literally it
    // would put off the scan, so the step is treated as overdue.
    database->setLastFullScanAt(Date::fromTimeIntervalSince1970(now.timeIntervalSince1970() + 60));
    database->setLastJournalPollAt(now);
    database->setLastRetentionPruneAt(now);
    database->setLastVacuumCheckAt(now);
    orchestrator->start();
    executor->waitUntilIdle();
    EXPECT_EQ(journal.entries(), (std::vector<std::string>{"scan 0", "finished fullScan 3", "final"}));
}

TEST_F(IndexingOrchestratorTest, AFailingStepIsReportedAndTheNextOneRuns) {
    // The failure must stay within its step: it goes to the error callback with the step's name,
    // and the poll still follows.
    scanner->behaviour = [](Scope) { throw std::runtime_error("disk gone"); };
    orchestrator->start();
    executor->waitUntilIdle();
    auto entries = journal.entries();
    ASSERT_GE(entries.size(), 3u);
    EXPECT_EQ(entries[1], "failed fullScan: disk gone");
    EXPECT_EQ(entries[2], "poll");
    EXPECT_EQ(entries.back(), "final");
}

TEST_F(IndexingOrchestratorTest, ACancelledPollEndsTheTickSilently) {
    poller->behaviour = [] { throw IndexWorkCancelled(); };
    orchestrator->start();
    executor->waitUntilIdle();
    // Cancellation is not a failure, so there is no "failed" entry. The tick simply stops after
    // the poll: no prune, no vacuum and no "final".
    EXPECT_EQ(journal.entries(), (std::vector<std::string>{"scan 0", "finished fullScan 3", "poll"}));
    EXPECT_EQ(database->lastRetentionPruneAt(), std::nullopt);
}

TEST_F(IndexingOrchestratorTest, OneTickIsOutstandingAtMostAndStopCancelsIt) {
    std::mutex mutex;
    std::condition_variable changed;
    bool inScan = false, release = false;
    scanner->behaviour = [&](Scope) {
        std::unique_lock guard(mutex);
        inScan = true;
        changed.notify_all();
        changed.wait(guard, [&] { return release; });
    };
    orchestrator->start();
    {
        std::unique_lock guard(mutex);
        changed.wait(guard, [&] { return inScan; });
    }
    // The first tick is held inside its scan, so these two arrive while it is outstanding and must
    // add nothing to the executor.
    scheduler->tick();
    scheduler->tick();
    EXPECT_EQ(executor->outstandingCount(), 1u);
    orchestrator->stop();
    {
        std::lock_guard guard(mutex);
        release = true;
        changed.notify_all();
    }
    executor->waitUntilIdle();
    // The scan had already begun and returns normally after the release, so it is still reported
    // as finished; the poll after it is not started.
    EXPECT_EQ(journal.entries(), (std::vector<std::string>{"scan 0", "finished fullScan 3"}))
        << "the cancelled tick ends at its next check";
    // The manual scheduler still delivers this tick, so it is the stopped state that keeps the
    // journal at two entries.
    scheduler->tick();
    executor->waitUntilIdle();
    EXPECT_EQ(journal.entries().size(), 2u) << "a stopped orchestrator ignores ticks";
}

TEST_F(IndexingOrchestratorTest, ATickOnlyQueuesItsWorkOnTheIndexWorkQueue) {
    // Whatever thread ticks, the steps run on the index work queue, never on the ticking thread.
    std::mutex mutex;
    std::vector<std::thread::id> scanThreads;
    scanner->behaviour = [&](Scope) {
        const std::scoped_lock guard(mutex);
        scanThreads.push_back(std::this_thread::get_id());
    };
    orchestrator->start();
    executor->waitUntilIdle();
    const std::scoped_lock guard(mutex);
    // Without an entry the loop below would check nothing and the test would pass for no reason.
    ASSERT_FALSE(scanThreads.empty());
    for (const auto& thread : scanThreads) {
        EXPECT_NE(thread, std::this_thread::get_id());
    }
}

TEST_F(IndexingOrchestratorTest, RunNowClearsItsTimeEvenWhenStoppedAndQueuesOnlyWhenRunning) {
    database->setLastFullScanAt(now);
    database->setLastJournalPollAt(now);
    database->setLastRetentionPruneAt(now);
    database->setLastVacuumCheckAt(now);
    orchestrator->stop();
    // While stopped, the call only removes the stored scan time. The request is not lost: the next
    // start finds no time and runs the full scan.
    orchestrator->runFullScanNow();
    executor->waitUntilIdle();
    EXPECT_EQ(database->lastFullScanAt(), std::nullopt);
    EXPECT_TRUE(journal.entries().empty());
    orchestrator->start();
    executor->waitUntilIdle();
    EXPECT_EQ(journal.entries().front(), "scan 0");

    journal.clear();
    orchestrator->runJournalPollNow();
    executor->waitUntilIdle();
    // Only the poll was asked for, but the full scan is due as well, because the fake scanner
    // stored no time for the scan that ran at the start.
    EXPECT_EQ(journal.entries(),
              (std::vector<std::string>{"scan 0", "finished fullScan 3", "poll", "finished journalPoll 7", "final"}));
    database->close();
    // Clearing the time happens in the caller's own call, so a closed database throws here and is
    // not sent to the error callback.
    EXPECT_THROW(orchestrator->runFullScanNow(), FolderIndexDatabaseError);
}

TEST_F(IndexingOrchestratorTest, AFailingHealthReadIsAPruneFailureAfterItFinished) {
    database->setLastFullScanAt(now);
    database->setLastJournalPollAt(now);
    database->failFolderCount = true;
    orchestrator->start();
    executor->waitUntilIdle();
    // The prune had done its work and was reported before health was read, so retentionPrune
    // appears both as finished and as failed. The vacuum still runs.
    EXPECT_EQ(journal.entries(),
              (std::vector<std::string>{"finished retentionPrune 0", "failed retentionPrune: count failed",
                                        "finished vacuum 0", "final"}));
}

TEST_F(IndexingOrchestratorTest, FailingDueChecksAreReportedUnderTheirSteps) {
    // With the database closed, even asking whether a step is due throws. Each step must report
    // that under its own name and let the next one try.
    database->close();
    orchestrator->start();
    executor->waitUntilIdle();
    auto entries = journal.entries();
    ASSERT_EQ(entries.size(), 7u);
    for (std::size_t index = 0; index < 6; ++index) {
        // rfind() with position 0 looks only at the start of the entry, so this compares the
        // prefix and leaves the error text open.
        EXPECT_EQ(entries[index].rfind("failed " + stepName(IndexingOrchestrator::allSteps[index]), 0), 0u)
            << entries[index];
    }
    EXPECT_EQ(entries.back(), "final");
}

TEST(IndexingOrchestrator, RetentionHorizonIsTheBucketStartNinetyOneDaysBack) {
    const std::pair<double, std::int64_t> cases[] = {
        {1'700'000'000.0, (1'700'000'000 - 7'862'400) / 21600 * 21600},
        {7'862'400.0 + 21600, 21600},
        {7'862'400.0 + 21599.9, 0},
        {7'862'400.0 - 1, -21600},
    };
    for (const auto& [seconds, horizon] : cases) {
        EXPECT_EQ(IndexingOrchestrator::retentionHorizon(Date::fromTimeIntervalSince1970(seconds)), horizon) << seconds;
    }
    // 524,288,000 bytes are 500 times 1024 times 1024.
    EXPECT_EQ(IndexingConfiguration::standard().vacuumMinimumSizeBytes, 524'288'000u);
    EXPECT_EQ(IndexingConfiguration::standard().tickInterval, 1200);
    EXPECT_EQ(Platform::Foundation::fromRawValue<IndexingStep>("vacuum"), IndexingStep::vacuum);
    // Raw values are matched in exact case, and an unknown one gives nothing instead of an error.
    EXPECT_EQ(Platform::Foundation::fromRawValue<IndexingStep>("Vacuum"), std::nullopt);
}

TEST(MonitoredRootSeeder, SeedsTheHomeRootOnceAndLeavesADisabledOneDisabled) {
    TemporaryFolder temporary;
    auto database = std::make_shared<FolderIndexDatabase>(std::make_shared<TestInfoProvider>(temporary.path()));
    database->bootstrap();
    IndexPathPolicy policy("/home/u", std::nullopt, nullptr);
    MonitoredRootSeeder::seedHomeRoot(*database, policy);
    // Seeding a second time must leave a single record, so it can be repeated on an index that
    // already has its root.
    MonitoredRootSeeder::seedHomeRoot(*database, policy);
    EXPECT_EQ(database->monitoredRoots(),
              (std::vector<MonitoredRootRecord>{MonitoredRootRecord("/home/u", true, false, std::nullopt)}));
    database->upsertMonitoredRoot(MonitoredRootRecord("/home/u", false, false, std::nullopt));
    // An existing record is left as it is; if seeding overwrote it, a home root that had been
    // switched off would come back on.
    MonitoredRootSeeder::seedHomeRoot(*database, policy);
    EXPECT_FALSE(database->monitoredRoots().at(0).isEnabled());
}

} // namespace
