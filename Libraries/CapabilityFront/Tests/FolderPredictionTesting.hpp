#pragma once

#include "FolderIndexTesting.hpp"

#include <CapabilityFront/FolderIntelligenceIndexing/FolderIndexQuery.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexDatabase.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/database/RealHomeDirectory.hpp>
#include <CapabilityFront/FolderIntelligenceService/FolderPredictionPipeline.hpp>

#include <Platform/ModelRuntime/Model.hpp>
#include <Platform/OSLog/LogSink.hpp>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace CapabilityFront::Testing {

/// Keeps every entry written, with its category and type.
class RecordingLogSink final : public Platform::OSLog::LogSink {
public:
    struct Line {
        std::string source;
        std::string category;
        Platform::OSLog::LogType type;
        std::string message;
        friend bool operator==(const Line&, const Line&) = default;
    };

    // Enables each category and type, so entries of low importance, such as info lines, reach the
    // record too.
    bool isEnabled(std::string_view, std::string_view, Platform::OSLog::LogType) const override { return true; }
    // Copies the texts of the entry into strings of its own, so the recorded lines do not depend
    // on the entry after the call returns. The subsystem is kept as the source.
    void write(const Platform::OSLog::LogEntry& entry) override {
        std::lock_guard guard(lock_);
        lines_.push_back(
            {std::string(entry.subsystem), std::string(entry.category), entry.type, std::string(entry.message)});
    }
    // Returns a copy made under the lock, so a caller can walk through the lines while others are
    // being written.
    [[nodiscard]] std::vector<Line> lines() const {
        std::lock_guard guard(lock_);
        return lines_;
    }
    [[nodiscard]] std::vector<std::string> messages() const {
        std::vector<std::string> messages;
        // Goes through lines() without taking the lock here. The mutex is not recursive, so
        // holding it during that call would block forever.
        for (const auto& line : lines()) {
            messages.push_back(line.message);
        }
        return messages;
    }
    void clear() {
        std::lock_guard guard(lock_);
        lines_.clear();
    }

private:
    // Mutable because the const readers have to lock it as well.
    mutable std::mutex lock_;
    std::vector<Line> lines_;
};

/// A real toy model that counts its calls; `answer`, when set, replaces its output.
class CountingModel final : public Platform::ModelRuntime::Model {
public:
    using Answer =
        std::function<Platform::ModelRuntime::FeatureProvider(const Platform::ModelRuntime::FeatureProvider&)>;

    explicit CountingModel(std::string_view json) : inner_(Platform::ModelRuntime::Model::fromJSON(json)) {}

    const Platform::ModelRuntime::ModelDescription& description() const override { return inner_->description(); }
    Platform::ModelRuntime::FeatureProvider
    prediction(const Platform::ModelRuntime::FeatureProvider& input) const override {
        // Counted before the answer is made, so a call that throws still shows in the count.
        ++calls;
        return answered(input);
    }
    // A batch counts as one call however many inputs it holds. With two candidate apps per folder,
    // four folders therefore give 4 lineage calls and not 8.
    std::vector<Platform::ModelRuntime::FeatureProvider>
    predictions(const std::vector<Platform::ModelRuntime::FeatureProvider>& inputs) const override {
        ++calls;
        std::vector<Platform::ModelRuntime::FeatureProvider> outputs;
        for (const auto& input : inputs) {
            outputs.push_back(answered(input));
        }
        return outputs;
    }

    // Mutable because predictions are const in the model interface. It is never reset here, so the
    // count adds up over the pipelines that share the model.
    mutable std::atomic<int> calls = 0;
    // Empty by default, in which case the toy model computes the output. It is applied to each
    // input of a batch separately.
    Answer answer;
    mutable std::optional<std::vector<std::string>> lastInputNames;

private:
    Platform::ModelRuntime::FeatureProvider answered(const Platform::ModelRuntime::FeatureProvider& input) const {
        // Overwritten for each input, so after a batch it holds the names of the last one. It is
        // set before the answer runs and is therefore present even if the answer throws.
        lastInputNames = input.featureNames();
        return answer ? answer(input) : inner_->prediction(input);
    }

    std::shared_ptr<const Platform::ModelRuntime::Model> inner_;
};

inline const std::vector<std::string> toyColdNames{"file_count", "total_size_bytes"};
// Four names, matching the four coordinates of the toy centroids below.
inline const std::vector<std::string> toyArchetypeNames{"events_history_log1p", "n_files_unique_log1p", "writes_ratio",
                                                        "unlinks_ratio"};
inline const std::vector<std::string> toyLineageInputs{"anchor_hash", "anchor_depth", "bundle_id_hash",
                                                       "events_last_7d"};

/// The toy release and its three counting models, built in memory.
struct ToyModels {
    // The settings from here to the calibration flag take effect when the release is next built. A
    // pipeline that has already read its release does not follow later changes.
    std::string tag = "toy-2";
    bool withLineage = true;
    // Three names for the three centroids of the archetype model. A test may clear the list or
    // remove it altogether.
    std::optional<std::vector<std::string>> templateNames = std::vector<std::string>{"idle", "busy", "bulk"};
    std::vector<std::string> lineageInputs = toyLineageInputs;
    double tauStrong = 0.8;
    bool calibrationFallback = false;
    // Only the first input moves the result, because the second weight is 0. The models are held
    // by shared pointers, so a test can change or inspect them while a pipeline uses them.
    std::shared_ptr<CountingModel> cold = std::make_shared<CountingModel>(
        R"({"kind": "linear", "inputs": ["feature_0", "feature_1"], "weights": [0.001, 0.0], "bias": 1.0})");
    std::shared_ptr<CountingModel> archetypes = std::make_shared<CountingModel>(
        R"({"kind": "nearest_centroid", "centroids": [[0, 0, 0, 0], [1, 1, 1, 1], [5, 5, 5, 5]], "cluster_id": false})");
    // The weight of events_last_7d is 0, so the score depends on the depth of the anchor and is
    // the same for each app paired with a given folder.
    std::shared_ptr<CountingModel> lineage = std::make_shared<CountingModel>(
        R"({"kind": "owner_scorer", "inputs": ["anchor_depth", "events_last_7d"], "weights": [1.0, 0.0], "bias": -4.0})");

    // Builds a new value from the current settings on each call. The cold and archetype entries
    // are always present; the lineage entry depends on the flag.
    [[nodiscard]] ModelReleaseMetadata release() const {
        using Metadata = ModelReleaseMetadata;
        const Metadata::FeatureConstruction construction(21600, {}, {}, 91);
        std::map<std::string, Metadata::ModelMetadata> models;
        models.emplace("cold", Metadata::ModelMetadata(toyColdNames, construction, "00", std::nullopt, std::nullopt));
        models.emplace("archetypes",
                       Metadata::ModelMetadata(toyArchetypeNames, construction, "01", templateNames, std::nullopt));
        // Leaving out the whole entry also leaves out its contract, which is how a test gets a
        // pipeline without owner prediction.
        if (withLineage) {
            models.emplace("lineage", Metadata::ModelMetadata(
                                          {"anchor_depth", "events_last_7d"}, construction, "02", std::nullopt,
                                          Metadata::LineageDeviceContract(lineageInputs, tauStrong, 0.6,
                                                                          calibrationFallback, false, "__system__")));
        }
        return Metadata(tag, std::move(models));
    }

    // Both callbacks capture this object by address, so it must outlive the returned source and
    // must not be moved meanwhile.
    [[nodiscard]] FolderPredictionPipeline::ModelSource source() const {
        return {[this] { return release(); },
                [this](FolderIntelligenceModelAsset asset) -> FolderIntelligenceModels::ModelPointer {
                    switch (asset) {
                    case FolderIntelligenceModelAsset::cold:
                        return cold;
                    case FolderIntelligenceModelAsset::archetypes:
                        return archetypes;
                    case FolderIntelligenceModelAsset::lineage:
                        return lineage;
                    }
                    // Reached only for a value outside the three listed ones. Leaving out a
                    // default label lets the compiler point out a newly added asset.
                    return nullptr;
                }};
    }
};

/// An installed app as the host would list it.
inline LineageCandidateApp candidateApp(const std::string& bundleID) {
    // Everything is derived from the identifier, so two calls with the same identifier give equal
    // apps and a test can produce duplicates on purpose.
    return LineageCandidateApp(bundleID, bundleID, "/Applications/" + bundleID + ".app/Contents/MacOS/x",
                               std::string("1.0"), 0, realHomeDirectoryPath());
}

/// The host's inventory, changed by the test between calls.
struct FakeInventory {
    // Two candidates by default, so a pass has apps to pair with unless a test empties the list.
    std::vector<std::string> candidateIDs{"com.example.Editor", "com.example.Viewer"};
    std::set<std::string> installedIDs;
    std::atomic<int> reads = 0;

    // The returned callback looks at the current identifiers on each call, so a test can change
    // them after the pipeline has been made. It counts each read and returns a fresh inventory.
    [[nodiscard]] FolderPredictionPipeline::InstalledApps function() {
        return [this] {
            ++reads;
            std::vector<LineageCandidateApp> candidates;
            for (const auto& id : candidateIDs) {
                candidates.push_back(candidateApp(id));
            }
            return LineageAppInventory(std::move(candidates), installedIDs);
        };
    }
};

/// The real index, with answers that a test may script or make fail.
class ScriptedDatabase final : public FolderIndexDatabase {
public:
    using FolderIndexDatabase::FolderIndexDatabase;

    std::vector<FolderRecord> foldersNeedingPrediction(const std::string& modelID,
                                                       const std::string& currentModelVersion,
                                                       std::optional<std::ptrdiff_t> limit,
                                                       const std::optional<std::string>& afterPath) override {
        // Recorded before the failure check, so the list shows attempted queries in their order.
        queriedModels.push_back(modelID);
        if (failQueries) {
            throw std::runtime_error("query failed");
        }
        if (script) {
            // The callback is asked first. When it returns no value, the call falls through to the
            // fixed lists and then to the real index.
            if (auto answer = script(modelID, afterPath)) {
                return *answer;
            }
        }
        // A fixed list is returned whole, whatever the limit and the cursor are, so a test must
        // size it itself. An empty list also counts as an answer; the model must be absent from
        // the map for the real index to be asked.
        if (const auto found = scripted.find(modelID); found != scripted.end()) {
            return found->second;
        }
        return FolderIndexDatabase::foldersNeedingPrediction(modelID, currentModelVersion, limit, afterPath);
    }
    void savePredictions(const std::vector<FolderPredictionRecord>& predictions) override {
        ++saves;
        // Thrown before the real save, so a failed attempt leaves the stored rows untouched
        // although it was counted.
        if (failSaves) {
            throw std::runtime_error("save failed");
        }
        FolderIndexDatabase::savePredictions(predictions);
    }

    void setLastPredictionPassAt(Platform::Foundation::Date date) override {
        if (failPassTime) {
            throw std::runtime_error("pass time not stored");
        }
        FolderIndexDatabase::setLastPredictionPassAt(date);
    }

    /// Answers in place of the index when it gives a list.
    std::function<std::optional<std::vector<FolderRecord>>(const std::string& modelID,
                                                           const std::optional<std::string>& afterPath)>
        script;
    std::map<std::string, std::vector<FolderRecord>> scripted;
    std::vector<std::string> queriedModels;
    int saves = 0;
    bool failQueries = false;
    bool failSaves = false;
    bool failPassTime = false;
};

/// The real feature-input query, counting its anchor reads and answering as told for chosen paths.
class ScriptedQuery final : public FolderIndexQuerying {
public:
    // Built on the same database object as the one given to the pipeline, so it sees the folders a
    // test has stored.
    explicit ScriptedQuery(std::shared_ptr<FolderIndexDatabaseType> database) : inner_(std::move(database)) {}

    std::vector<AnchorFeatureInput> anchorFeatureInputs(Platform::Foundation::Date now) const override {
        return inner_.anchorFeatureInputs(now);
    }
    void enumerateLineageFeatureInputs(Platform::Foundation::Date now,
                                       const LineageFeatureInputBody& body) const override {
        inner_.enumerateLineageFeatureInputs(now, body);
    }
    std::optional<AnchorFeatureInput> anchorFeatureInput(const std::string& path,
                                                         Platform::Foundation::Date now) const override {
        // Counts reads that end in a failure or without a value too, so a test can tell a
        // remembered failure from a repeated one.
        ++anchorReads;
        // Checked before the missing paths: a path in both sets throws.
        if (failingAnchorPaths.contains(path)) {
            throw std::runtime_error("anchor read failed");
        }
        if (missingAnchorPaths.contains(path)) {
            return std::nullopt;
        }
        return inner_.anchorFeatureInput(path, now);
    }
    std::optional<LineageFeatureInput> lineageFeatureInput(const std::string& path,
                                                           Platform::Foundation::Date now) const override {
        if (onLineageInput) {
            // Runs before the real read, which lets a test act in the middle of a prediction, for
            // example to cancel the executor. The read still takes place afterwards.
            onLineageInput(path);
        }
        return inner_.lineageFeatureInput(path, now);
    }
    std::optional<FolderRecord> folderFacts(const std::string& path) const override { return inner_.folderFacts(path); }
    std::vector<FolderRecord> folderFactsInSubtree(const std::string& path) const override {
        return inner_.folderFactsInSubtree(path);
    }

    mutable std::atomic<int> anchorReads = 0;
    std::set<std::string> failingAnchorPaths;
    std::set<std::string> missingAnchorPaths;
    std::function<void(const std::string&)> onLineageInput;

private:
    FolderIndexQuery inner_;
};

// Only the path and the size differ between the scans; the size fills two of the fields, and the
// optional ones stay empty.
inline FolderScanRecord folderScan(const std::string& path, std::int64_t size = 100) {
    return FolderScanRecord(path, 1, 0, size, std::nullopt, size, std::nullopt, std::nullopt, std::nullopt,
                            std::nullopt, ExtensionHistogram(), std::nullopt);
}

} // namespace CapabilityFront::Testing
