/*
 * Refreshes stale predictions in a chunked pass on the work queue and assembles stored rows into
 * per-folder values for readers. `scheduleDailyPassIfDue` opens the pass and hands it to
 * `runPassChunk`, which queues itself again until the pass is drained, then closes it and stores
 * the time. `queuedPassChunk_` links the two: while it holds a live token, no second pass is
 * opened. Reads go from the database through `folderPredictions`, while `predictNow` puts fresh
 * work on the same executor.
 */
#include <CapabilityFront/FolderIntelligenceService/FolderPredictor.hpp>

#include <Platform/Core/Error.hpp>

#include <algorithm>
#include <utility>

namespace CapabilityFront {

using Platform::Foundation::Date;

namespace {

// In seconds: 24 × 60 × 60.
constexpr double passInterval = 86400;
constexpr std::string_view logCategory = "FolderPredictions";

} // namespace

FolderPredictor::FolderPredictor(std::shared_ptr<FolderPredictionPipeline> pipeline,
                                 std::shared_ptr<FolderIndexDatabaseType> database,
                                 std::shared_ptr<IndexWorkExecutor> executor, Clock now,
                                 std::shared_ptr<Platform::OSLog::LogSink> logSink)
    : pipeline_(std::move(pipeline)), database_(std::move(database)), executor_(std::move(executor)),
      now_(std::move(now)),
      schedulingLog_("FolderIntelligenceService/FolderPredictor", std::string(logCategory), logSink),
      passLog_("FolderIntelligenceService/FolderPredictor+DailyPass", std::string(logCategory), logSink) {}

bool FolderPredictor::isDailyPassDue() {
    const auto last = database_->lastPredictionPassAt();
    if (!last) {
        return true;
    }
    const double elapsed = now_().timeIntervalSince(*last);
    // A negative value means the stored time lies in the future. Without that test, a clock set
    // back 30 days would hold off the next pass for 31. Exactly 86400 is not yet due.
    return elapsed < 0 || elapsed > passInterval;
}

void FolderPredictor::scheduleDailyPassIfDue(const IndexWorkExecutor::Token& cancellation) {
    // A null token means no chunk is waiting. A cancelled one means its chunk won't carry the pass
    // on, so the pass has to be closed here before another can begin.
    if (queuedPassChunk_) {
        if (!queuedPassChunk_->isCancelled()) {
            return; // the pass's next chunk waits on the queue
        }
        // The index was stopped with a chunk queued: the pass was stranded open.
        queuedPassChunk_.reset();
        pipeline_->endStalePass();
    }
    FolderPredictionPipeline::StalePass pass;
    // A throw from the due check or from opening the pass leaves the stored pass time untouched,
    // so a later call tries afresh.
    try {
        if (!isDailyPassDue()) {
            return;
        }
        pass = pipeline_->beginStalePass();
    } catch (...) {
        const auto error = std::current_exception();
        schedulingLog_.warning([&] { return "Prediction pass failed: " + Platform::Core::describe(error); });
        return;
    }
    runPassChunk(pass, cancellation);
}

void FolderPredictor::runPassChunk(const FolderPredictionPipeline::StalePass& pass,
                                   const IndexWorkExecutor::Token& cancellation) {
    // The parameter is const, so the chunk works on this copy. `isDrained` is read from it
    // afterwards, and the queued closure shares it to hand the state to the next chunk.
    auto holder = std::make_shared<FolderPredictionPipeline::StalePass>(pass);
    // Cleared before any work, since this chunk no longer waits. If a live token stayed behind
    // after a failure, `scheduleDailyPassIfDue` would keep returning early.
    queuedPassChunk_.reset();
    try {
        pipeline_->runStalePassChunk(*holder, [&cancellation] { return cancellation->isCancelled(); });
    } catch (...) {
        pipeline_->endStalePass();
        const auto error = std::current_exception();
        passLog_.warning([&] { return "Prediction pass failed: " + Platform::Core::describe(error); });
        return;
    }
    // A cancelled pass is closed without storing a time, so it remains due.
    if (cancellation->isCancelled()) {
        pipeline_->endStalePass();
        return;
    }
    if (!holder->isDrained) {
        // The weak pointer keeps a queued chunk from extending the predictor's life; if the
        // predictor is gone, the chunk does nothing. The returned token is kept so that the
        // scheduler can tell a waiting chunk from a cancelled one.
        queuedPassChunk_ =
            executor_->submit([weakSelf = weak_from_this(), holder](const IndexWorkExecutor::Token& token) {
                if (const auto self = weakSelf.lock()) {
                    self->runPassChunk(*holder, token);
                }
            });
        return;
    }
    pipeline_->endStalePass();
    // The pass is already closed, so a failure here is logged without closing it again. The
    // interval counts from the end of the pass, not its start.
    try {
        database_->setLastPredictionPassAt(now_());
    } catch (...) {
        const auto error = std::current_exception();
        passLog_.warning([&] { return "Prediction pass failed: " + Platform::Core::describe(error); });
    }
}

std::optional<FolderPredictions>
FolderPredictor::folderPredictions(const std::string& path, const std::vector<FolderPredictionRecord>& records) {
    if (records.empty()) {
        return std::nullopt;
    }
    // The oldest row sets the comparison time: with rows computed at 100 and 200, an event at 150
    // makes the whole folder stale. `min_element` would return the end for empty rows, hence the
    // check above.
    const auto earliest = std::ranges::min_element(
        records, {}, [](const FolderPredictionRecord& record) { return record.computedAt().timeIntervalSince1970(); });
    const bool stale = arePredictionsStale(records, path, earliest->computedAt(), pipeline_->releaseTag(),
                                           pipeline_->hasLineageModel(), *database_);
    return FolderPredictions::make(path, records, stale);
}

std::vector<FolderPredictions> FolderPredictor::predictions(const std::string& subtreeRoot) {
    const auto rows = database_->predictionsInSubtree(subtreeRoot);
    std::vector<FolderPredictions> result;
    auto begin = rows.begin();
    while (begin != rows.end()) {
        // Groups neighbouring rows of equal path, which relies on the database returning a
        // folder's rows together; split rows would give the folder two results. Paths a, a, b
        // yield the ranges [0, 2) and [2, 3). Starting one past `begin` keeps each group non-empty
        // and `std::prev` valid.
        auto end = std::next(begin);
        while (end != rows.end() && end->folderPath() == std::prev(end)->folderPath()) {
            ++end;
        }
        if (auto predictions = folderPredictions(begin->folderPath(), std::vector(begin, end))) {
            result.push_back(std::move(*predictions));
        }
        begin = end;
    }
    return result;
}

std::optional<FolderPredictions> FolderPredictor::predictNow(const std::string& path) {
    // The work item captures its own copies of the pipeline pointer and the path, so it does not
    // depend on this object. The rows are fresh, so they are marked not stale without running the
    // staleness rule.
    const auto rows = executor_->run([pipeline = pipeline_, path](const IndexWorkExecutor::Token& token) {
        return pipeline->predict({path}, *token);
    });
    return FolderPredictions::make(path, rows, false);
}

} // namespace CapabilityFront
