/*
 * Assembles the indexing machinery around one database, one path policy and one executor, and
 * controls its life. The constructor builds the journal, scanner, poller and scheduler and hands
 * them to the orchestrator, which runs the steps, while the query object reads the same database.
 * `start` prepares the database and seeds the home root before any step may run. `stop` goes the
 * other way and closes the database last.
 */
#include <CapabilityFront/FolderIntelligenceService/FolderIntelligenceIndexer.hpp>

#include <CapabilityFront/FolderIntelligenceIndexing/FolderIndexQuery.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/FolderIndexScanner.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexDatabase.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/database/RealHomeDirectory.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/journal/FileEventJournalReader.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/journal/FolderIndexJournalPoller.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/running/IndexTickScheduler.hpp>

#include <utility>

namespace CapabilityFront {

namespace {

constexpr std::ptrdiff_t scanBatchSize = 500;

} // namespace

// The policy is created before the body runs because the journal filter, scanner, poller and
// orchestrator all share it.
FolderIntelligenceIndexer::FolderIntelligenceIndexer(Wiring wiring)
    : database_(std::move(wiring.database)),
      policy_(std::make_shared<IndexPathPolicy>(wiring.homeDirectoryPath, std::nullopt,
                                                std::move(wiring.extraExcludedPrefixes))),
      executor_(std::move(wiring.executor)) {
    // A journal supplied by the caller is used as it is, and the file event reader is built only
    // when there is none.
    auto journal = std::move(wiring.journal);
    if (!journal) {
        journal = std::make_shared<FileEventJournalReader>(std::make_shared<Platform::FileEvents::FileEventHistory>(
            wiring.homeDirectoryPath, [policy = std::weak_ptr<IndexPathPolicy>(policy_)](const std::string& path) {
                // The weak pointer keeps the filter from extending the policy's life. Once the
                // policy is gone, the filter excludes nothing.
                const auto held = policy.lock();
                return held && held->isExcluded(path);
            }));
    }
    // Scanner and poller get copies of `wiring.now`. It is moved only into the orchestrator below,
    // so that step has to stay last.
    auto scanner = std::make_shared<FolderIndexScanner>(database_, journal, wiring.fileSystem, wiring.homeDirectoryPath,
                                                        policy_, scanBatchSize, wiring.now);
    auto poller = std::make_shared<FolderIndexJournalPoller>(database_, journal, wiring.fileSystem,
                                                             wiring.homeDirectoryPath, policy_, wiring.now);
    auto scheduler =
        std::make_shared<IndexTickScheduler>(wiring.configuration.tickInterval, std::move(wiring.tickClock));
    orchestrator_ = std::make_shared<IndexingOrchestrator>(
        database_, std::move(scanner), std::move(poller), executor_, std::move(scheduler), policy_,
        wiring.configuration, std::move(wiring.now), std::move(wiring.onStepFailure), std::move(wiring.onStepFinished),
        std::move(wiring.onHealth), std::move(wiring.finalStep));
    query_ = std::make_shared<FolderIndexQuery>(database_);
}

// Delegates with defaults: the real home directory, no extra exclusions, callbacks that do nothing
// and no final step. The null journal makes the main constructor build the file event reader.
FolderIntelligenceIndexer::FolderIntelligenceIndexer(
    std::shared_ptr<const FolderIndexDatabaseInfoProviding> infoProvider, IndexingConfiguration configuration,
    std::shared_ptr<const FolderFileSystem> fileManager, IndexingOrchestrator::Clock now,
    IndexingOrchestrator::StepFailure onStepFailure, std::shared_ptr<const Platform::Concurrency::Clock> tickClock)
    : FolderIntelligenceIndexer(Wiring{
          .database = std::make_shared<FolderIndexDatabase>(std::move(infoProvider)),
          .executor = std::make_shared<IndexWorkExecutor>("com.dravix.Sparrowick.folderIntelligence.indexWork",
                                                          Platform::Concurrency::QualityOfService::utility),
          .homeDirectoryPath = realHomeDirectoryPath(),
          .extraExcludedPrefixes = [] { return std::vector<std::string>(); },
          .fileSystem = std::move(fileManager),
          .configuration = configuration,
          .now = std::move(now),
          .onStepFailure = std::move(onStepFailure),
          .onStepFinished = [](IndexingOrchestrator::Step, const IndexStepOutcome&) {},
          .onHealth = [](const FolderIndexHealth&) {},
          .finalStep = {},
          .journal = nullptr,
          .tickClock = std::move(tickClock),
      }) {}

// Only stops the orchestrator. Waiting for the executor and closing the database belong to `stop`.
FolderIntelligenceIndexer::~FolderIntelligenceIndexer() {
    orchestrator_->stop();
}

void FolderIntelligenceIndexer::start() {
    database_->bootstrap();
    // Without a home folder there is nothing to index: no root is seeded and no step runs.
    if (policy_->homeDirectoryPath().empty()) {
        // The database has been bootstrapped by now and stays open, although no step will run.
        return;
    }
    // The root must be seeded before the orchestrator starts. If seeding fails, the database is
    // closed and the caller gets the same exception, so a failed start leaves no open database
    // behind.
    try {
        MonitoredRootSeeder::seedHomeRoot(*database_, *policy_);
    } catch (...) {
        database_->close();
        throw;
    }
    orchestrator_->start();
}

// The order matters: the orchestrator stops first, then work already on the executor finishes, and
// only then does the database close. Closing earlier could take it away from a step that is still
// running.
void FolderIntelligenceIndexer::stop() noexcept {
    orchestrator_->stop();
    executor_->waitUntilIdle();
    database_->close();
}

} // namespace CapabilityFront
