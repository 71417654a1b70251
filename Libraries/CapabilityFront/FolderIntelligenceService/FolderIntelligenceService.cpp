/*
 * Runs the starts, stops and deletions of the folder index one at a time on a serial lifecycle
 * queue, and answers prediction reads on the caller's thread. The index is started when it is both
 * enabled (`isOn_`) and requested (`isStartRequested_`); `isIndexRunning_` records that a start
 * succeeded. These flags have no lock, so code that reads or writes them must run on that queue.
 * Host calls get there through `onLifecycleQueue`, which blocks and hands back the result or
 * error, while enablement values are enqueued with nobody waiting.
 */
#include <CapabilityFront/FolderIntelligenceService/FolderIntelligenceService.hpp>

#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexDatabaseError.hpp>
#include <CapabilityFront/FolderIntelligenceService/FolderIndexDeleteError.hpp>

#include <Platform/Concurrency/ConcurrencyMisuseError.hpp>
#include <Platform/Core/Error.hpp>

#include <condition_variable>
#include <exception>
#include <expected>
#include <mutex>
#include <optional>
#include <utility>

namespace CapabilityFront {

using FolderInsightServiceAPI::FolderPrediction;
using FolderInsightServiceAPI::FolderPredictionResult;

namespace {

/// Runs the start; when the stored key does not open the existing index inside the app container, removes the
/// index files and runs it once more. Every other failure, and a rejected key outside the container, passes on.
void startRecoveringKey(const FolderIndexDatabaseInfoProvider& databaseInfo,
                        const FolderIntelligenceController::StartAction& start) {
    try {
        start();
        return;
    } catch (const FolderIndexDatabaseError& error) {
        // A rejected key inside the container falls through to the removal below. The same
        // rejection outside it is rethrown with the files untouched.
        if (error.kind() != FolderIndexDatabaseError::Kind::keyRejected || !databaseInfo.isDatabaseInAppContainer()) {
            throw;
        }
    }
    // Outside the try block on purpose: an error from the removal or from the second start goes
    // straight to the caller, so there is no third attempt.
    databaseInfo.removeDatabaseFiles();
    start();
}

} // namespace

std::shared_ptr<FolderIntelligenceService>
FolderIntelligenceService::make(Platform::Concurrency::AsyncStream<bool> isEnabled,
                                std::shared_ptr<const FolderIndexDatabaseInfoProvider> databaseInfo,
                                bool isPredictionEnabled, InstalledApps installedApps,
                                ExcludedPrefixes excludedPrefixes,
                                std::shared_ptr<FolderIntelligenceReporterType> reporter) {
    FolderIntelligencePartBuilder builder;
    builder.databaseInfo = databaseInfo;
    builder.isPredictionEnabled = isPredictionEnabled;
    builder.installedApps = std::move(installedApps);
    builder.excludedPrefixes = std::move(excludedPrefixes);
    // Copied, not moved, because the reporter is needed twice: by the parts for indexing events
    // and by the service for the outcome of an enabling start.
    builder.reporter = reporter;
    return make(std::move(isEnabled), std::move(databaseInfo), std::move(builder), std::move(reporter));
}

std::shared_ptr<FolderIntelligenceService>
FolderIntelligenceService::make(Platform::Concurrency::AsyncStream<bool> isEnabled,
                                std::shared_ptr<const FolderIndexDatabaseInfoProvider> databaseInfo,
                                FolderIntelligenceController::MakeParts makeParts,
                                std::shared_ptr<FolderIntelligenceReporterType> reporter,
                                std::shared_ptr<Platform::OSLog::LogSink> logSink) {
    // Plain `new`, since the constructor is private and `std::make_shared` could not reach it.
    std::shared_ptr<FolderIntelligenceService> service(new FolderIntelligenceService(
        std::move(databaseInfo), std::move(makeParts), std::move(reporter), std::move(logSink)));
    // Must follow the construction: `weak_from_this()` gives an empty pointer until a `shared_ptr`
    // owns the object, and every enablement value would then be dropped.
    service->subscribe(std::move(isEnabled));
    return service;
}

// `databaseInfo_` has to stay declared before `controller_`, because the closure copies the member
// after the parameter was moved from. It captures the provider and not `this`, so the controller
// does not keep the service alive.
FolderIntelligenceService::FolderIntelligenceService(
    std::shared_ptr<const FolderIndexDatabaseInfoProvider> databaseInfo,
    FolderIntelligenceController::MakeParts makeParts, std::shared_ptr<FolderIntelligenceReporterType> reporter,
    std::shared_ptr<Platform::OSLog::LogSink> logSink)
    : databaseInfo_(std::move(databaseInfo)),
      controller_(std::make_shared<FolderIntelligenceController>(
          [info = databaseInfo_](const FolderIntelligenceController::StartAction& start) {
              startRecoveringKey(*info, start);
          },
          std::move(makeParts))),
      reporter_(std::move(reporter)),
      log_("FolderIntelligenceService/FolderIntelligenceService", "FolderIntelligenceLifecycle", std::move(logSink)),
      lifecycleQueue_(std::make_shared<Platform::Concurrency::SerialExecutor>(
          "com.dravix.FolderIntelligence.lifecycle", Platform::Concurrency::QualityOfService::utility)) {}

FolderIntelligenceService::~FolderIntelligenceService() {
    if (isEnabledSubscription_) {
        // The task holds the service only weakly, so it cannot delay this destructor. A block
        // still queued afterwards fails to lock its pointer and does nothing.
        isEnabledSubscription_->cancel();
    }
}

void FolderIntelligenceService::subscribe(Platform::Concurrency::AsyncStream<bool> isEnabled) {
    // The task only forwards: each value becomes one block on the lifecycle queue, so a publisher is never held up.
    isEnabledSubscription_.emplace(Platform::Concurrency::Task<void>::detached(
        [weakSelf = weak_from_this(), queue = lifecycleQueue_, stream = std::move(isEnabled)] {
            auto values = stream.makeIterator();
            while (auto value = values.next()) {
                queue->enqueue([weakSelf, enabled = *value] {
                    // Locked for each value, so the service stays alive while a value is applied
                    // but not while the stream is idle.
                    if (const auto self = weakSelf.lock()) {
                        self->applyEnabled(enabled);
                    }
                });
            }
        }));
}

template <typename Body> auto FolderIntelligenceService::onLifecycleQueue(Body body) -> std::invoke_result_t<Body&> {
    using T = std::invoke_result_t<Body&>;
    using Result = std::expected<T, std::exception_ptr>;
    // The caller blocks until the body ran on the queue, so a call from the queue itself would wait for ever.
    if (lifecycleQueue_->isCurrent()) {
        throw Platform::Concurrency::ConcurrencyMisuseError(
            "FolderIntelligenceService was called from its own lifecycle queue; a reporter must not call back into "
            "the service from its callbacks");
    }
    // A cancelled caller still waits: every body runs, and its caller hears how it ended, not that it gave up.
    struct Handover {
        std::mutex lock;
        std::condition_variable ended;
        std::optional<Result> result; // guarded by lock
    };
    // Shared between both sides because the waiter may see the result and return before the queue
    // block reaches `notify_all`; the block's own reference keeps the condition variable alive
    // until then.
    const auto handover = std::make_shared<Handover>();
    // The bodies capture a raw `this`; the strong `self` keeps it valid until the body has ended.
    lifecycleQueue_->enqueue([self = shared_from_this(), body = std::move(body), handover]() mutable {
        // For a void body the default value already means success. For other bodies it is a
        // placeholder, so their result type needs a default constructor.
        Result result;
        try {
            if constexpr (std::is_void_v<T>) {
                body();
            } else {
                result = body();
            }
        } catch (...) {
            // Every exception has to become a result here, or the caller would wait for one that
            // never comes.
            result = std::unexpected(std::current_exception());
        }
        // Let go before the caller resumes, so that the service, its queue among it, is released on the
        // caller's thread rather than on the queue's own.
        self.reset();
        {
            const std::lock_guard guard(handover->lock);
            handover->result = std::move(result);
        }
        handover->ended.notify_all();
    });
    std::unique_lock guard(handover->lock);
    // The predicate covers a body that ended before the wait began, as well as spurious wake-ups.
    handover->ended.wait(guard, [&] { return handover->result.has_value(); });
    Result result = std::move(*handover->result);
    guard.unlock();
    if (!result) {
        std::rethrow_exception(result.error());
    }
    if constexpr (!std::is_void_v<T>) {
        return std::move(*result);
    }
}

// Leaves `isIndexRunning_` to the callers, which set it only after this returns, so a start that
// throws never counts as running. The wrapper passed to the controller may run the start action a
// second time after a rejected key.
void FolderIntelligenceService::startParts() {
    const auto parts = controller_->parts();
    controller_->startingIndex()([&] { parts.indexer->start(); });
}

void FolderIntelligenceService::stopIndexer() {
    // Asks for the parts already built, so that a stop never builds them merely to stop them.
    if (const auto parts = controller_->builtParts()) {
        parts->indexer->stop();
    }
}

void FolderIntelligenceService::stopIndexIfRunning() {
    if (isIndexRunning_) {
        stopIndexer();
        isIndexRunning_ = false;
    }
}

void FolderIntelligenceService::deleteDatabaseFiles() {
    // Checked before anything is removed, so a refused deletion leaves the files as they were.
    if (!databaseInfo_->isDatabaseInAppContainer()) {
        throw FolderIndexDeleteError::outsideAppContainer();
    }
    databaseInfo_->removeDatabaseFiles();
}

void FolderIntelligenceService::applyEnabled(bool value) {
    // Counted first, so values that change nothing or fail to start count too. Readers pass
    // through the same queue and therefore see the new count only once the value is fully applied.
    ++appliedEnablementCount_;
    isOn_ = value;
    if (value) {
        // Example: `start()` while disabled only records the request; `true` then starts the
        // index, a second `true` returns here, `false` stops it, and the next `true` starts it
        // again.
        if (!isStartRequested_ || isIndexRunning_) {
            return;
        }
        try {
            startParts();
        } catch (...) {
            const auto error = std::current_exception();
            // A failed start withdraws the request, so later `true` values do nothing until
            // `start()` is called again. The error goes to the reporter because no caller waits
            // for this block.
            isStartRequested_ = false;
            log_.error([&] {
                return "Index failed to start when Folder Intelligence was enabled: " + Platform::Core::describe(error);
            });
            if (reporter_) {
                reporter_->enablingStartDidFinish(std::unexpected(error));
            }
            return;
        }
        isIndexRunning_ = true;
        if (reporter_) {
            reporter_->enablingStartDidFinish({});
        }
        return;
    }
    stopIndexIfRunning(); // the request stays, so enabling again restarts the index
}

bool FolderIntelligenceService::start() {
    return onLifecycleQueue([this] {
        isStartRequested_ = true;
        if (!isOn_) {
            // False here, because the index is started only while enabled and disabling stops it.
            return isIndexRunning_;
        }
        if (isIndexRunning_) {
            return true;
        }
        try {
            startParts();
        } catch (...) {
            const auto error = std::current_exception();
            // Withdrawn as in `applyEnabled`, but here the error travels back to the waiting
            // caller and the reporter is not told.
            isStartRequested_ = false;
            log_.error([&] { return "Index failed to start: " + Platform::Core::describe(error); });
            throw;
        }
        isIndexRunning_ = true;
        return true;
    });
}

void FolderIntelligenceService::stop() {
    onLifecycleQueue([this] {
        // Clearing the request is what separates this from disabling: a later `true` does not
        // bring the index back.
        isStartRequested_ = false;
        stopIndexIfRunning();
    });
}

bool FolderIntelligenceService::isRunning() {
    return onLifecycleQueue([this] { return isIndexRunning_; });
}

std::size_t FolderIntelligenceService::appliedEnablementCount() {
    return onLifecycleQueue([this] { return appliedEnablementCount_; });
}

std::optional<FolderIndexStats> FolderIntelligenceService::indexStats(Platform::Foundation::Date now) {
    return onLifecycleQueue([this, now]() -> std::optional<FolderIndexStats> {
        const auto parts = controller_->builtParts();
        // Built parts are not enough, since they outlive a stop that has closed their database.
        if (!isIndexRunning_ || !parts) {
            return std::nullopt;
        }
        return parts->indexer->database()->indexStats(now);
    });
}

template <typename Action> void FolderIntelligenceService::immediateWork(Action action) {
    onLifecycleQueue([this, action] {
        if (!isIndexRunning_) {
            throw FolderIndexDatabaseError::notOpen();
        }
        if (const auto parts = controller_->builtParts()) {
            action(*parts->indexer->orchestrator());
        }
    });
}

void FolderIntelligenceService::runFullScanNow() {
    immediateWork([](IndexingOrchestrator& orchestrator) { orchestrator.runFullScanNow(); });
}

void FolderIntelligenceService::runJournalPollNow() {
    immediateWork([](IndexingOrchestrator& orchestrator) { orchestrator.runJournalPollNow(); });
}

void FolderIntelligenceService::deleteIndex() {
    onLifecycleQueue([this] {
        // The indexer must have closed the database before its files are removed.
        stopIndexIfRunning();
        // Evaluated after the stop, so the running flag is already false and the request and
        // enablement decide.
        const bool shouldRun = [this] { return isStartRequested_ && isOn_ && !isIndexRunning_; }();
        try {
            deleteDatabaseFiles();
        } catch (...) {
            if (shouldRun) {
                try {
                    // The files could not be removed, so the index resumes on what is there. The
                    // inner catch keeps a failed restart from replacing the deletion's error,
                    // which the `throw` below passes on.
                    startParts();
                    isIndexRunning_ = true;
                } catch (...) {
                    // The deletion's error is the one reported.
                }
            }
            throw;
        }
        if (shouldRun) {
            // An error from this start reaches the caller although the files are already gone. The
            // request stays set, so the next `true` tries again.
            startParts();
            isIndexRunning_ = true;
        }
    });
}

// Runs on the caller's thread and so reads none of the lifecycle flags. The returned copy shares
// ownership, which keeps the indexer and predictor alive for the whole read.
FolderIntelligenceParts FolderIntelligenceService::builtPartsOrNotOpen() const {
    auto parts = controller_->builtParts();
    if (!parts) {
        throw FolderIndexDatabaseError::notOpen();
    }
    return *std::move(parts);
}

// A missing archetype or lineage stays an empty optional in the public value, and of the archetype
// only the name is passed on.
FolderPrediction FolderIntelligenceService::publicPrediction(const FolderPredictions& values) {
    std::optional<FolderPrediction::Archetype> archetype;
    if (values.archetype) {
        archetype.emplace(values.archetype->name);
    }
    std::optional<FolderPrediction::Owner> owner;
    if (values.lineage) {
        owner = predictionOwner(*values.lineage);
    }
    return FolderPrediction(values.path, values.coldness, std::move(archetype), std::move(owner), values.computedAt,
                            values.isStale);
}

std::optional<FolderPrediction> FolderIntelligenceService::prediction(const std::string& path) {
    const auto parts = builtPartsOrNotOpen();
    if (!parts.predictor) {
        return std::nullopt;
    }
    // Works from the rows in the database, whereas `predict` asks the predictor for a new
    // prediction.
    const auto rows = parts.indexer->database()->predictions(path);
    const auto values = parts.predictor->folderPredictions(path, rows);
    if (!values) {
        return std::nullopt;
    }
    return publicPrediction(*values);
}

std::vector<FolderPrediction> FolderIntelligenceService::predictions(const std::string& subtreeRoot) {
    const auto parts = builtPartsOrNotOpen();
    std::vector<FolderPrediction> result;
    // Without a predictor the answer is an empty list, the same as for a subtree that has no
    // predictions.
    if (!parts.predictor) {
        return result;
    }
    for (const auto& values : parts.predictor->predictions(subtreeRoot)) {
        result.push_back(publicPrediction(values));
    }
    return result;
}

FolderPredictionResult FolderIntelligenceService::predict(const std::string& path) {
    const auto parts = builtPartsOrNotOpen();
    if (!parts.predictor) {
        return FolderPredictionResult::notIndexed();
    }
    const auto values = parts.predictor->predictNow(path);
    // A folder without a prediction and a service without a predictor give the same answer; only
    // parts that were never built raise an error.
    if (!values) {
        return FolderPredictionResult::notIndexed();
    }
    return FolderPredictionResult::predicted(publicPrediction(*values));
}

} // namespace CapabilityFront
