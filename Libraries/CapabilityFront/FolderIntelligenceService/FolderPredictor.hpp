#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/FolderPredictionRecord.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexDatabaseType.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/running/IndexWorkExecutor.hpp>
#include <CapabilityFront/FolderIntelligenceService/FolderPredictionPipeline.hpp>
#include <CapabilityFront/FolderIntelligenceService/FolderPredictions.hpp>
#include <CapabilityFront/FolderIntelligenceService/SourceLog.hpp>

#include <Platform/Foundation/Date.hpp>
#include <Platform/OSLog/LogSink.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace CapabilityFront {

/// Keeps the stored predictions current with at most one stale pass a day, run chunk by chunk as work items of
/// the index work queue so that index ticks get their turn in between, and reads predictions for the service.
/// Made shared: a queued chunk holds it weakly.
class FolderPredictor : public std::enable_shared_from_this<FolderPredictor> {
public:
    using Clock = std::function<Platform::Foundation::Date()>;

    FolderPredictor(std::shared_ptr<FolderPredictionPipeline> pipeline,
                    std::shared_ptr<FolderIndexDatabaseType> database, std::shared_ptr<IndexWorkExecutor> executor,
                    Clock now = Platform::Foundation::Date::now,
                    std::shared_ptr<Platform::OSLog::LogSink> logSink = Platform::OSLog::LogSink::system());

    [[nodiscard]] const std::shared_ptr<FolderPredictionPipeline>& pipeline() const { return pipeline_; }

    /// The orchestrator's final step, on the index work queue: closes a pass stranded by a stop, then begins a
    /// pass when one is due and runs its first chunk at once. Failures are logged.
    void scheduleDailyPassIfDue(const IndexWorkExecutor::Token& cancellation);
    /// Due without a stored pass time, when the clock went back, or more than 86400 s after the last pass.
    [[nodiscard]] bool isDailyPassDue();
    /// Runs one chunk and queues the next, or closes the pass; never throws.
    void runPassChunk(const FolderPredictionPipeline::StalePass& pass, const IndexWorkExecutor::Token& cancellation);

    /// None for no rows; stale by the service's full rule. The folder lookup's error passes on.
    [[nodiscard]] std::optional<FolderPredictions>
    folderPredictions(const std::string& path, const std::vector<FolderPredictionRecord>& records);
    /// One value per folder of the subtree with stored rows, in path order.
    [[nodiscard]] std::vector<FolderPredictions> predictions(const std::string& subtreeRoot);
    /// Predicts the folder now, behind the work already queued; none when nothing was made. Throws
    /// `CancellationError` when the work item is cancelled before it runs.
    [[nodiscard]] std::optional<FolderPredictions> predictNow(const std::string& path);

private:
    std::shared_ptr<FolderPredictionPipeline> pipeline_;
    std::shared_ptr<FolderIndexDatabaseType> database_;
    std::shared_ptr<IndexWorkExecutor> executor_;
    Clock now_;
    /// The token of the next chunk while it waits on the queue; touched only on that queue.
    IndexWorkExecutor::Token queuedPassChunk_;
    SourceLog schedulingLog_;
    SourceLog passLog_;
};

} // namespace CapabilityFront
