#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/FolderIndexStats.hpp>
#include <CapabilityFront/FolderIntelligenceService/FolderIndexDatabaseInfoProvider.hpp>
#include <CapabilityFront/FolderIntelligenceService/FolderIntelligenceController.hpp>
#include <CapabilityFront/FolderIntelligenceService/FolderIntelligenceReporterType.hpp>
#include <CapabilityFront/FolderIntelligenceService/SourceLog.hpp>

#include <FolderInsightServiceAPI/FolderPrediction.hpp>

#include <Platform/Concurrency/AsyncStream.hpp>
#include <Platform/Concurrency/SerialExecutor.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/Foundation/Date.hpp>
#include <Platform/OSLog/LogSink.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace CapabilityFront {

/// The host's entry to folder intelligence: the background index, switched on and off by an enablement stream
/// and by `start()` and `stop()`, and the predictions about folders. Every start, stop, statistics read, immediate
/// scan or poll and deletion runs one at a time on the service's lifecycle queue while its caller waits; the
/// prediction reads run on the caller's thread and never build the parts. Each of those operations completes only
/// after its body ran: a cancellation of the caller neither ends the wait nor stops the body, and the caller gets
/// the body's result or error. Called from the lifecycle queue itself (a reporter's callback), they throw
/// `ConcurrencyMisuseError` instead of waiting for ever.
class FolderIntelligenceService : public std::enable_shared_from_this<FolderIntelligenceService> {
public:
    using InstalledApps = FolderPredictionPipeline::InstalledApps;
    using ExcludedPrefixes = IndexPathPolicy::ExtraExcludedPrefixes;

    /// Subscribes to `isEnabled` (every value is applied in order, on the lifecycle queue); builds and starts
    /// nothing.
    [[nodiscard]] static std::shared_ptr<FolderIntelligenceService>
    make(Platform::Concurrency::AsyncStream<bool> isEnabled,
         std::shared_ptr<const FolderIndexDatabaseInfoProvider> databaseInfo, bool isPredictionEnabled,
         InstalledApps installedApps, ExcludedPrefixes excludedPrefixes,
         std::shared_ptr<FolderIntelligenceReporterType> reporter = nullptr);
    /// The same over a given part builder, which the service's controller calls once.
    [[nodiscard]] static std::shared_ptr<FolderIntelligenceService>
    make(Platform::Concurrency::AsyncStream<bool> isEnabled,
         std::shared_ptr<const FolderIndexDatabaseInfoProvider> databaseInfo,
         FolderIntelligenceController::MakeParts makeParts, std::shared_ptr<FolderIntelligenceReporterType> reporter,
         std::shared_ptr<Platform::OSLog::LogSink> logSink = Platform::OSLog::LogSink::system());

    /// Cancels the enablement subscription; the parts' indexer stops its orchestrator as it goes.
    ~FolderIntelligenceService();
    FolderIntelligenceService(const FolderIntelligenceService&) = delete;
    FolderIntelligenceService& operator=(const FolderIntelligenceService&) = delete;

    /// Requests the index; whether it runs afterwards (false while disabled: it starts when enabled).
    bool start();
    /// Withdraws the request and stops the index; returns once the index work queue is idle.
    void stop();
    [[nodiscard]] bool isRunning();
    /// How many enablement values have been applied so far (diagnostics; tests wait on it).
    [[nodiscard]] std::size_t appliedEnablementCount();
    /// None while the index does not run.
    [[nodiscard]] std::optional<FolderIndexStats> indexStats(Platform::Foundation::Date now);
    /// `FolderIndexDatabaseError::notOpen` while the index does not run.
    void runFullScanNow();
    void runJournalPollNow();
    /// Stops the index, removes its files (only inside the app container), and starts it again when it should
    /// run, reopening the same database with the same key.
    void deleteIndex();

    /// `FolderIndexDatabaseError::notOpen` before the parts were built; none without a predictor or rows.
    [[nodiscard]] std::optional<FolderInsightServiceAPI::FolderPrediction> prediction(const std::string& path);
    [[nodiscard]] std::vector<FolderInsightServiceAPI::FolderPrediction> predictions(const std::string& subtreeRoot);
    /// Predicts the folder now; `notIndexed` without a predictor or when nothing could be predicted.
    [[nodiscard]] FolderInsightServiceAPI::FolderPredictionResult predict(const std::string& path);

    /// The public form of decoded predictions.
    [[nodiscard]] static FolderInsightServiceAPI::FolderPrediction publicPrediction(const FolderPredictions& values);

private:
    FolderIntelligenceService(std::shared_ptr<const FolderIndexDatabaseInfoProvider> databaseInfo,
                              FolderIntelligenceController::MakeParts makeParts,
                              std::shared_ptr<FolderIntelligenceReporterType> reporter,
                              std::shared_ptr<Platform::OSLog::LogSink> logSink);

    void subscribe(Platform::Concurrency::AsyncStream<bool> isEnabled);
    template <typename Body> auto onLifecycleQueue(Body body) -> std::invoke_result_t<Body&>;

    // Lifecycle-queue work.
    void applyEnabled(bool value);
    void startParts();
    void stopIndexer();
    void stopIndexIfRunning();
    void deleteDatabaseFiles();
    template <typename Action> void immediateWork(Action action);

    [[nodiscard]] FolderIntelligenceParts builtPartsOrNotOpen() const;

    std::shared_ptr<const FolderIndexDatabaseInfoProvider> databaseInfo_;
    std::shared_ptr<FolderIntelligenceController> controller_;
    std::shared_ptr<FolderIntelligenceReporterType> reporter_;
    SourceLog log_;
    std::shared_ptr<Platform::Concurrency::SerialExecutor> lifecycleQueue_;
    std::optional<Platform::Concurrency::Task<void>> isEnabledSubscription_;
    // Touched only on the lifecycle queue.
    bool isOn_ = false;
    bool isStartRequested_ = false;
    bool isIndexRunning_ = false;
    std::size_t appliedEnablementCount_ = 0;
};

} // namespace CapabilityFront
