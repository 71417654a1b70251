#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/FolderIndexQuerying.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/FolderPredictionRecord.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/FolderRecord.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexDatabaseType.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/LineageAppInventory.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/LineageCandidateApp.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/LineageFeatureVector.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/running/IndexWorkExecutor.hpp>
#include <CapabilityFront/FolderIntelligenceModels/FolderIntelligenceModelLoader.hpp>
#include <CapabilityFront/FolderIntelligenceModels/FolderIntelligenceModels.hpp>
#include <CapabilityFront/FolderIntelligenceModels/ModelReleaseMetadata.hpp>
#include <CapabilityFront/FolderIntelligenceService/FolderLineage.hpp>
#include <CapabilityFront/FolderIntelligenceService/SourceLog.hpp>

#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/Date.hpp>
#include <Platform/OSLog/LogSink.hpp>

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

namespace CapabilityFront {

/// A second stale pass asked for while one is open.
class FolderPredictionPipelineError final : public Platform::Core::Error {
public:
    enum class Case { overlappingStalePass };

    [[nodiscard]] static FolderPredictionPipelineError overlappingStalePass() { return {}; }

    [[nodiscard]] Case kind() const noexcept { return Case::overlappingStalePass; }
    [[nodiscard]] std::string description() const override { return "overlappingStalePass"; }

    friend bool operator==(const FolderPredictionPipelineError&, const FolderPredictionPipelineError&) { return true; }

private:
    FolderPredictionPipelineError() = default;
};

/// Turns the index's activity history into stored predictions: "cold" and "archetype" once per anchor, "lineage"
/// (the owner app) per folder. Runs synchronously on the caller's thread; chunks and on-demand calls must not
/// overlap, which the single index work queue ensures.
class FolderPredictionPipeline {
public:
    using InstalledApps = std::function<LineageAppInventory()>;
    using Clock = std::function<Platform::Foundation::Date()>;

    /// The apps scored as owners, the bundle hashes of every installed identifier, and the version lineage rows
    /// made from them carry.
    struct LineageApps {
        std::vector<LineageCandidateApp> candidates;
        std::unordered_set<std::string> installedHashes;
        std::string version;
    };

    /// The caller's cursor of one pass, handed back to every chunk.
    struct StalePass {
        /// The pass's start: the computation time of its rows and the reference time of its inputs.
        Platform::Foundation::Date now;
        /// None: no lineage in this pass.
        std::shared_ptr<const LineageApps> lineageApps;
        /// The folder path after which the next chunk starts.
        std::optional<std::string> cursor;
        bool isDrained = false;
    };

    /// Where the release and its models come from.
    struct ModelSource {
        std::function<ModelReleaseMetadata()> releaseMetadata;
        std::function<FolderIntelligenceModels::ModelPointer(FolderIntelligenceModelAsset)> model;

        [[nodiscard]] static ModelSource of(const FolderIntelligenceModelLoader& loader);
    };

    /// Reads the release and builds the tasks; throws when the release, the cold or archetype entry, or a required
    /// model cannot be loaded. A release without a lineage contract predicts no owners.
    FolderPredictionPipeline(std::shared_ptr<const FolderIndexQuerying> index,
                             std::shared_ptr<FolderIndexDatabaseType> database,
                             const FolderIntelligenceModelLoader& loader, InstalledApps installedApps,
                             Clock now = Platform::Foundation::Date::now,
                             std::shared_ptr<Platform::OSLog::LogSink> logSink = Platform::OSLog::LogSink::system());
    FolderPredictionPipeline(std::shared_ptr<const FolderIndexQuerying> index,
                             std::shared_ptr<FolderIndexDatabaseType> database, const ModelSource& models,
                             InstalledApps installedApps, Clock now = Platform::Foundation::Date::now,
                             std::shared_ptr<Platform::OSLog::LogSink> logSink = Platform::OSLog::LogSink::system());

    FolderPredictionPipeline(const FolderPredictionPipeline&) = delete;
    FolderPredictionPipeline& operator=(const FolderPredictionPipeline&) = delete;

    [[nodiscard]] const std::string& releaseTag() const { return releaseTag_; }
    [[nodiscard]] bool hasLineageModel() const { return lineageModel_.has_value(); }

    /// Opens a pass; throws `overlappingStalePass` while one is open.
    [[nodiscard]] StalePass beginStalePass();
    /// Predicts and saves the next chunk of folders whose predictions are missing or out of date; `isCancelled` is
    /// asked before each folder. Per-folder failures are logged and skipped; a query or save failure throws and
    /// leaves the pass unchanged.
    void runStalePassChunk(StalePass& pass, const std::function<bool()>& isCancelled);
    void endStalePass();

    /// Predicts every model for the given folders regardless of staleness and saves the rows; returns them in the
    /// order made. A set cancellation saves and returns what was made so far; the first error ends the call with
    /// nothing saved.
    [[nodiscard]] std::vector<FolderPredictionRecord> predict(const std::vector<std::string>& paths,
                                                              const IndexWorkExecutor::Cancellation& cancellation);

    /// Reads the inventory and keeps the result as the latest.
    std::shared_ptr<const LineageApps> refreshLineageApps();

    /// The release tag, "+apps." and the 8-byte digest of the distinct candidate identifiers, the line
    /// "#installed" and the installed identifiers, each list in code-point order, one per line.
    [[nodiscard]] static std::string lineageAppsVersion(const std::string& releaseTag,
                                                        std::span<const LineageCandidateApp> candidates,
                                                        const std::set<std::string>& installedBundleIDs);
    /// The hashed text of `lineageAppsVersion`.
    [[nodiscard]] static std::string lineageAppsText(std::span<const LineageCandidateApp> candidates,
                                                     const std::set<std::string>& installedBundleIDs);
    /// The owner of a folder from its candidates paired with the model's outputs at the same positions.
    [[nodiscard]] static FolderLineage decideLineage(std::span<const LineageCandidateApp> candidates,
                                                     std::span<const LineageModelOutput> outputs,
                                                     const std::unordered_set<std::string>& installedHashes,
                                                     const ModelReleaseMetadata::LineageDeviceContract& contract);

private:
    struct LineageModel {
        FolderIntelligenceModels::LineageTask task;
        ModelReleaseMetadata::LineageDeviceContract contract;
        std::vector<std::string> featureNames;
        /// The feature names resolved once, or why they cannot be; every lineage step then fails with it.
        std::shared_ptr<const LineageFeatureVector::Plan> plan;
        std::exception_ptr planError;
    };
    enum class PredictionModel { cold, archetype };
    struct Caches;

    [[nodiscard]] std::string predictPayload(PredictionModel model, const AnchorFeatureInput& input,
                                             Platform::Foundation::Date now) const;
    /// The payload of `model` for the input's anchor, computed once per cache; a cached failure is rethrown.
    [[nodiscard]] const std::string& cachedPayload(Caches& caches, PredictionModel model,
                                                   const AnchorFeatureInput& input,
                                                   Platform::Foundation::Date now) const;
    /// None when the folder has no lineage input.
    [[nodiscard]] std::optional<std::string>
    lineagePayloadOfFolder(const std::string& path, Platform::Foundation::Date now, const LineageApps& apps) const;

    std::shared_ptr<const FolderIndexQuerying> index_;
    std::shared_ptr<FolderIndexDatabaseType> database_;
    mutable std::mutex passLock_;
    bool isPassRunning_ = false;                           // guarded by passLock_
    std::shared_ptr<const LineageApps> latestLineageApps_; // guarded by passLock_
    std::optional<FolderIntelligenceModels::ColdTask> coldTask_;
    std::optional<FolderIntelligenceModels::NamedArchetypeTask> archetypeTask_;
    std::vector<std::string> coldFeatureNames_;
    std::vector<std::string> archetypeFeatureNames_;
    std::string releaseTag_;
    std::optional<LineageModel> lineageModel_;
    InstalledApps installedApps_;
    Clock now_;
    SourceLog log_;
};

} // namespace CapabilityFront
