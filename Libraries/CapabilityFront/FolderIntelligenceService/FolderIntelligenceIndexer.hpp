#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/FolderFileSystem.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/FolderIndexDatabaseInfoProviding.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/FolderIndexQuerying.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexDatabaseType.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/journal/FSEventsJournalReading.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/running/IndexPathPolicy.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/running/IndexTickScheduling.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/running/IndexWorkExecutor.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/running/IndexingConfiguration.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/running/IndexingOrchestrator.hpp>

#include <Platform/Concurrency/Clock.hpp>

#include <memory>
#include <optional>
#include <string>

namespace CapabilityFront {

/// The running index: one database, path policy, work executor and orchestrator shared by everything that
/// indexes, and the feature-input query over the same database.
class FolderIntelligenceIndexer {
public:
    /// Everything an indexer is wired from; the journal, scanner, poller and tick scheduler are made from it.
    struct Wiring {
        std::shared_ptr<FolderIndexDatabaseType> database;
        std::shared_ptr<IndexWorkExecutor> executor;
        std::string homeDirectoryPath;
        IndexPathPolicy::ExtraExcludedPrefixes extraExcludedPrefixes;
        std::shared_ptr<const FolderFileSystem> fileSystem;
        IndexingConfiguration configuration;
        IndexingOrchestrator::Clock now;
        IndexingOrchestrator::StepFailure onStepFailure;
        IndexingOrchestrator::StepFinished onStepFinished;
        IndexingOrchestrator::Health onHealth;
        IndexingOrchestrator::FinalStep finalStep;
        /// None: the file-event history of the home folder.
        std::shared_ptr<FSEventsJournalReading> journal;
        /// The clock the tick timer waits on; none: the system's.
        std::shared_ptr<const Platform::Concurrency::Clock> tickClock;
    };

    explicit FolderIntelligenceIndexer(Wiring wiring);
    /// A standalone indexer without the service: no extra excluded prefixes, no final step, step outcomes and
    /// health ignored, nothing logged. `tickClock` as in `Wiring`.
    FolderIntelligenceIndexer(std::shared_ptr<const FolderIndexDatabaseInfoProviding> infoProvider,
                              IndexingConfiguration configuration, std::shared_ptr<const FolderFileSystem> fileManager,
                              IndexingOrchestrator::Clock now, IndexingOrchestrator::StepFailure onStepFailure,
                              std::shared_ptr<const Platform::Concurrency::Clock> tickClock = nullptr);
    /// Stops the orchestrator; neither waits for the executor nor closes the database.
    virtual ~FolderIntelligenceIndexer();
    FolderIntelligenceIndexer(const FolderIntelligenceIndexer&) = delete;
    FolderIntelligenceIndexer& operator=(const FolderIntelligenceIndexer&) = delete;

    [[nodiscard]] const std::shared_ptr<FolderIndexDatabaseType>& database() const { return database_; }
    [[nodiscard]] const std::shared_ptr<IndexPathPolicy>& policy() const { return policy_; }
    [[nodiscard]] const std::shared_ptr<IndexWorkExecutor>& executor() const { return executor_; }
    [[nodiscard]] const std::shared_ptr<IndexingOrchestrator>& orchestrator() const { return orchestrator_; }
    [[nodiscard]] const std::shared_ptr<const FolderIndexQuerying>& index() const { return query_; }

    /// Opens the database, seeds the home root (closing the database when that fails) and starts the ticks.
    virtual void start();
    /// Stops the ticks and cancels pending work, waits until the executor is idle, then closes the database.
    virtual void stop() noexcept;

private:
    std::shared_ptr<FolderIndexDatabaseType> database_;
    std::shared_ptr<IndexPathPolicy> policy_;
    std::shared_ptr<IndexWorkExecutor> executor_;
    std::shared_ptr<IndexingOrchestrator> orchestrator_;
    std::shared_ptr<const FolderIndexQuerying> query_;
};

} // namespace CapabilityFront
