#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexVacuumOutcome.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/running/IndexWorkExecutor.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/running/IndexingConfiguration.hpp>

#include <Platform/Foundation/Coding.hpp>
#include <Platform/Foundation/Date.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

namespace CapabilityFront {

class FolderIndexDatabaseType;
class FolderIndexPolling;
class FolderIndexScanning;
class IndexPathPolicy;
class IndexTickScheduling;

/// The maintenance steps of a tick, in the order they run.
enum class IndexingStep { rescanRoots, rescanSubtrees, fullScan, journalPoll, retentionPrune, vacuum };

constexpr auto rawValues(IndexingStep) {
    using S = IndexingStep;
    return std::to_array<std::pair<S, std::string_view>>({
        {S::rescanRoots, "rescanRoots"},
        {S::rescanSubtrees, "rescanSubtrees"},
        {S::fullScan, "fullScan"},
        {S::journalPoll, "journalPoll"},
        {S::retentionPrune, "retentionPrune"},
        {S::vacuum, "vacuum"},
    });
}

/// What one step did, for `onStepFinished`.
struct IndexStepOutcome {
    /// Seconds from the step's start to its end, on the orchestrator's clock.
    double duration = 0;
    std::ptrdiff_t processedItems = 0;
    /// Only for a vacuum that ran.
    std::optional<FolderIndexVacuumOutcome> vacuum;

    friend bool operator==(const IndexStepOutcome&, const IndexStepOutcome&) = default;
};

/// The index's size and freshness after a retention prune, for `onHealth`.
struct FolderIndexHealth {
    std::ptrdiff_t folderCount = 0;
    std::uint64_t databaseSizeBytes = 0;
    std::optional<Platform::Foundation::Date> lastJournalPollAt;
    std::uint64_t freePageBytes = 0;

    friend bool operator==(const FolderIndexHealth&, const FolderIndexHealth&) = default;
};

/// Keeps the index current in the background: on every tick it queues one work item that runs the due steps in
/// order and reports outcomes, failures and health through the owner's callbacks. Made shared, because the tick
/// handler and the tick's work item hold it weakly. Its lock guards only its two flags and is never held while a
/// step or a callback runs.
class IndexingOrchestrator : public std::enable_shared_from_this<IndexingOrchestrator> {
public:
    using Step = IndexingStep;
    using Clock = std::function<Platform::Foundation::Date()>;
    using StepFailure = std::function<void(Step, std::exception_ptr)>;
    using StepFinished = std::function<void(Step, const IndexStepOutcome&)>;
    using Health = std::function<void(const FolderIndexHealth&)>;
    using FinalStep = std::function<void(const IndexWorkExecutor::Token&)>;

    static constexpr std::array<Step, 6> allSteps{Step::rescanRoots, Step::rescanSubtrees, Step::fullScan,
                                                  Step::journalPoll, Step::retentionPrune, Step::vacuum};

    IndexingOrchestrator(std::shared_ptr<FolderIndexDatabaseType> database,
                         std::shared_ptr<FolderIndexScanning> scanner, std::shared_ptr<FolderIndexPolling> poller,
                         std::shared_ptr<IndexWorkExecutor> executor, std::shared_ptr<IndexTickScheduling> scheduler,
                         std::shared_ptr<const IndexPathPolicy> policy, IndexingConfiguration configuration, Clock now,
                         StepFailure onStepFailure, StepFinished onStepFinished, Health onHealth,
                         FinalStep finalStep = {});

    /// Installs the tick handler and starts the scheduler, whose first tick comes at once.
    void start();
    /// Queues no more work and cancels what is queued or running.
    void stop();
    /// Clears the last full-scan time, then asks for a tick; a clearing error is thrown and nothing is queued.
    void runFullScanNow();
    /// Clears the last journal-poll time, then asks for a tick; errors as above.
    void runJournalPollNow();

    /// The retention horizon for `now`: floor(now − 91 days) cut down to a multiple of 21600.
    [[nodiscard]] static std::int64_t retentionHorizon(Platform::Foundation::Date now);

private:
    void scheduleTick();
    void runTick(const IndexWorkExecutor::Token& token);
    [[nodiscard]] bool isDue(Step step);
    [[nodiscard]] IndexStepOutcome runStep(Step step, const IndexWorkExecutor::Token& token);
    [[nodiscard]] double elapsedSince(const std::optional<Platform::Foundation::Date>& moment) const;

    std::shared_ptr<FolderIndexDatabaseType> database_;
    std::shared_ptr<FolderIndexScanning> scanner_;
    std::shared_ptr<FolderIndexPolling> poller_;
    std::shared_ptr<IndexWorkExecutor> executor_;
    std::shared_ptr<IndexTickScheduling> scheduler_;
    std::shared_ptr<const IndexPathPolicy> policy_;
    IndexingConfiguration configuration_;
    Clock now_;
    StepFailure onStepFailure_;
    StepFinished onStepFinished_;
    Health onHealth_;
    FinalStep finalStep_;

    std::mutex lock_;
    bool isStopped_ = false;          // guarded by lock_
    bool hasOutstandingWork_ = false; // guarded by lock_
};

/// Seeds the home folder as the first monitored root.
namespace MonitoredRootSeeder {
/// Stores an enabled home root unless a root with exactly the policy's home path exists (a disabled one stays).
void seedHomeRoot(FolderIndexDatabaseType& database, const IndexPathPolicy& policy);
} // namespace MonitoredRootSeeder

} // namespace CapabilityFront
