/*
 * On each tick, queues one work item that walks the maintenance steps in order, runs the due ones
 * and hands results, failures and health to callbacks. start() ties the scheduler to
 * scheduleTick(), which submits runTick() to the executor unless the orchestrator is stopped or an
 * item is outstanding. runTick() asks isDue(), which weighs times and rescan marks from the
 * database, and then runStep(), which calls the scanner, the poller or the database. Cancellation
 * travels through the item's token: stop() has the executor cancel it, and scans and polls are
 * given a check on it.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/running/IndexingOrchestrator.hpp>

#include <CapabilityFront/FolderIntelligenceIndexing/FolderIndexScanning.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexDatabaseType.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/journal/FolderIndexPolling.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/running/IndexPathPolicy.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/running/IndexTickScheduling.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/running/IndexWorkCancelled.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace CapabilityFront {

using Platform::Foundation::Date;

namespace {

constexpr double retentionSeconds = 7'862'400; // 91 days

} // namespace

IndexingOrchestrator::IndexingOrchestrator(std::shared_ptr<FolderIndexDatabaseType> database,
                                           std::shared_ptr<FolderIndexScanning> scanner,
                                           std::shared_ptr<FolderIndexPolling> poller,
                                           std::shared_ptr<IndexWorkExecutor> executor,
                                           std::shared_ptr<IndexTickScheduling> scheduler,
                                           std::shared_ptr<const IndexPathPolicy> policy,
                                           IndexingConfiguration configuration, Clock now, StepFailure onStepFailure,
                                           StepFinished onStepFinished, Health onHealth, FinalStep finalStep)
    : database_(std::move(database)), scanner_(std::move(scanner)), poller_(std::move(poller)),
      executor_(std::move(executor)), scheduler_(std::move(scheduler)), policy_(std::move(policy)),
      configuration_(configuration), now_(std::move(now)), onStepFailure_(std::move(onStepFailure)),
      onStepFinished_(std::move(onStepFinished)), onHealth_(std::move(onHealth)), finalStep_(std::move(finalStep)) {}

std::int64_t IndexingOrchestrator::retentionHorizon(Date now) {
    double seconds = std::floor(now.timeIntervalSince1970() - retentionSeconds);
    // A clock far outside any real date is held to the range a bucket epoch can have.
    constexpr double limit = 9.2e18;
    // std::clamp passes NaN through, and converting NaN to an integer is undefined, so it is
    // caught before the cast.
    if (std::isnan(seconds)) {
        return 0;
    }
    // The limit lies just below the 64-bit maximum of about 9.22e18, so the cast is defined and
    // rounding down by one more bucket cannot overflow.
    std::int64_t t = static_cast<std::int64_t>(std::clamp(seconds, -limit, limit));
    std::int64_t buckets = t / 21600;
    // Integer division rounds toward zero, which is upward for negative values. For t = -1 the
    // quotient is 0 and the remainder -1, so the bucket becomes -1 and the result -21600; for t =
    // 50000 the quotient 2 stands and gives 43200.
    if (t % 21600 < 0) {
        buckets -= 1; // the largest multiple not above t
    }
    return buckets * 21600;
}

void IndexingOrchestrator::start() {
    {
        std::lock_guard guard(lock_);
        // The flags are reset before the scheduler starts, because its first tick comes at once
        // and would be dropped if either were still set.
        isStopped_ = false;
        hasOutstandingWork_ = false;
    }
    // The handler outlives stop() inside the scheduler, so a weak reference keeps it from holding
    // the orchestrator alive.
    scheduler_->onTick([weak = weak_from_this()] {
        if (auto self = weak.lock()) {
            self->scheduleTick();
        }
    });
    scheduler_->start();
}

void IndexingOrchestrator::stop() {
    {
        std::lock_guard guard(lock_);
        isStopped_ = true;
        // An item cancelled while still queued never runs the closure that clears this flag, so it
        // is cleared here.
        hasOutstandingWork_ = false;
    }
    scheduler_->stop();
    executor_->cancelPending();
}

void IndexingOrchestrator::runFullScanNow() {
    // Clearing comes first so that the tick finds no last scan and treats it as due. The request
    // is subject to the same dropping as a timer tick: when stopped or busy, no item is queued.
    database_->clearLastFullScanAt();
    scheduleTick();
}

void IndexingOrchestrator::runJournalPollNow() {
    database_->clearLastJournalPollAt();
    scheduleTick();
}

void IndexingOrchestrator::scheduleTick() {
    std::lock_guard guard(lock_);
    if (isStopped_ || hasOutstandingWork_) {
        return; // at most one tick's work is outstanding; this tick is dropped
    }
    // Set under the same lock as the test above, so two ticks arriving together cannot both
    // submit.
    hasOutstandingWork_ = true;
    (void)executor_->submit([weak = weak_from_this()](const IndexWorkExecutor::Token& token) {
        if (auto self = weak.lock()) {
            self->runTick(token);
        }
        // Locked afresh because the reference used for the tick has been released, and the
        // orchestrator may be gone by now.
        if (auto self = weak.lock()) {
            std::lock_guard done(self->lock_);
            self->hasOutstandingWork_ = false;
        }
    });
}

// Infinity satisfies every interval test, so a step that never ran is due at once. The same goes
// for a moment in the future: if the clock was set back an hour, -3600 becomes infinity instead of
// delaying the step until the clock catches up.
double IndexingOrchestrator::elapsedSince(const std::optional<Date>& moment) const {
    if (!moment) {
        return std::numeric_limits<double>::infinity();
    }
    double elapsed = now_().timeIntervalSince1970() - moment->timeIntervalSince1970();
    return elapsed < 0 ? std::numeric_limits<double>::infinity() : elapsed;
}

bool IndexingOrchestrator::isDue(Step step) {
    switch (step) {
    case Step::rescanRoots: {
        const std::string& home = policy_->homeDirectoryPath();
        auto roots = database_->monitoredRoots();
        // Only roots at or below the home folder count. The test for the slash keeps out siblings
        // that share a prefix: with home /home/x, the path /home/x/docs matches but /home/xy does
        // not.
        return std::any_of(roots.begin(), roots.end(), [&](const MonitoredRootRecord& root) {
            const std::string& path = root.path();
            return root.isEnabled() && root.needsRescan() &&
                   (path == home || (path.size() > home.size() && path.starts_with(home) && path[home.size()] == '/'));
        });
    }
    case Step::rescanSubtrees:
        return !database_->subtreesNeedingRescan().empty();
    case Step::fullScan:
        return elapsedSince(database_->lastFullScanAt()) >= configuration_.fullScanInterval;
    case Step::journalPoll:
        return elapsedSince(database_->lastJournalPollAt()) >= configuration_.journalPollInterval;
    case Step::retentionPrune:
        return elapsedSince(database_->lastRetentionPruneAt()) >= configuration_.retentionPruneInterval;
    case Step::vacuum:
        // Vacuum checks share the prune interval but keep their own timestamp.
        return elapsedSince(database_->lastVacuumCheckAt()) >= configuration_.retentionPruneInterval;
    }
    return false;
}

IndexStepOutcome IndexingOrchestrator::runStep(Step step, const IndexWorkExecutor::Token& token) {
    const Date start = now_();
    auto isCancelled = [&token] { return token->isCancelled(); };
    IndexStepOutcome outcome;
    switch (step) {
    case Step::rescanRoots:
        outcome.processedItems = scanner_->scan(FolderIndexScanScope::rootsNeedingRescan, isCancelled).folderRowCount;
        break;
    case Step::rescanSubtrees:
        outcome.processedItems =
            scanner_->scan(FolderIndexScanScope::subtreesNeedingRescan, isCancelled).folderRowCount;
        break;
    case Step::fullScan:
        outcome.processedItems = scanner_->scan(FolderIndexScanScope::allEnabledRoots, isCancelled).folderRowCount;
        break;
    case Step::journalPoll:
        outcome.processedItems = poller_->poll(isCancelled).replayedEventCount;
        break;
    case Step::retentionPrune:
        // Buckets are pruned against a horizon aligned to 21600 seconds, so the cutoff moves in
        // whole buckets, not with each second.
        outcome.processedItems = database_->pruneAndFoldEventBuckets(retentionHorizon(now_()));
        database_->setLastRetentionPruneAt(now_()); // only after a prune that worked: a failed one is retried
        break;
    case Step::vacuum:
        database_->setLastVacuumCheckAt(now_()); // before trying: a failed or skipped vacuum waits an interval
        outcome.vacuum =
            database_->vacuumIfNeeded(configuration_.vacuumMinimumSizeBytes, configuration_.vacuumMinimumFreeFraction);
        break;
    }
    outcome.duration = now_().timeIntervalSince1970() - start.timeIntervalSince1970();
    return outcome;
}

// Each step is judged only when its turn comes, so it sees what earlier steps of the same tick
// stored. The token is checked between steps, since a step may finish normally even though it was
// cancelled meanwhile.
void IndexingOrchestrator::runTick(const IndexWorkExecutor::Token& token) {
    for (Step step : allSteps) {
        if (token->isCancelled()) {
            return;
        }
        // The due check and the callbacks for outcome and health sit inside the try as well, so an
        // error from any of them is reported against this step and the loop goes on to the next
        // one.
        try {
            if (!isDue(step)) {
                continue;
            }
            IndexStepOutcome outcome = runStep(step, token);
            if (onStepFinished_) {
                onStepFinished_(step, outcome);
            }
            // Reached only when the prune actually ran, as a step that is not due has already
            // continued. Figures the database cannot supply are reported as 0.
            if (step == Step::retentionPrune) {
                FolderIndexHealth health;
                health.folderCount = database_->folderCount().value_or(0);
                health.databaseSizeBytes = database_->databaseSizeBytes().value_or(0);
                health.lastJournalPollAt = database_->lastJournalPollAt();
                health.freePageBytes = database_->freePageBytes().value_or(0);
                if (onHealth_) {
                    onHealth_(health);
                }
            }
        } catch (const IndexWorkCancelled&) {
            return; // a quiet stop: no failure, no final step
        } catch (...) {
            if (onStepFailure_) {
                onStepFailure_(step, std::current_exception());
            }
        }
    }
    // Runs even when no step was due or some failed, but not after a cancellation.
    if (!token->isCancelled() && finalStep_) {
        finalStep_(token);
    }
}

void MonitoredRootSeeder::seedHomeRoot(FolderIndexDatabaseType& database, const IndexPathPolicy& policy) {
    auto roots = database.monitoredRoots();
    if (std::any_of(roots.begin(), roots.end(),
                    [&](const MonitoredRootRecord& root) { return root.path() == policy.homeDirectoryPath(); })) {
        // Returning before the upsert leaves the existing record's settings as they are.
        return;
    }
    database.upsertMonitoredRoot(MonitoredRootRecord(policy.homeDirectoryPath(), true, false, std::nullopt));
}

} // namespace CapabilityFront
