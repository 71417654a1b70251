// One stale-pass chunk on toy models: 1,536 folders (512 needing cold, 512 archetype, 512 lineage) over 100
// anchors, with 50 candidate apps scored per lineage folder, read from and saved to a real keyed index.
#include <CapabilityFront/FolderIntelligenceIndexing/FolderIndexQuery.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexDatabase.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/database/RealHomeDirectory.hpp>
#include <CapabilityFront/FolderIntelligenceService/FolderPredictionPipeline.hpp>

#include <Platform/ModelRuntime/Model.hpp>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace CapabilityFront;
using Platform::Foundation::Date;

class BenchInfo final : public FolderIndexDatabaseInfoProviding {
public:
    explicit BenchInfo(const std::filesystem::path& root)
        : url_(Platform::Foundation::URL::fileURL(root / "FolderIntelligence" / "index.db")) {}
    [[nodiscard]] Platform::Foundation::URL databaseURL() const override { return url_; }
    [[nodiscard]] Platform::Foundation::Data databaseKey() const override {
        return Platform::Foundation::Data::fromString("folder-index-bench-key-012345678");
    }

private:
    Platform::Foundation::URL url_;
};

/// The real index, answering each stale query with one third of the folders after asking the real one.
class ThirdsDatabase final : public FolderIndexDatabase {
public:
    using FolderIndexDatabase::FolderIndexDatabase;

    std::vector<FolderRecord> foldersNeedingPrediction(const std::string& modelID, const std::string& version,
                                                       std::optional<std::ptrdiff_t> limit,
                                                       const std::optional<std::string>& afterPath) override {
        // The real query still runs, so its cost is part of the measured time, but its result is
        // thrown away.
        benchmark::DoNotOptimize(FolderIndexDatabase::foldersNeedingPrediction(modelID, version, limit, afterPath));
        // limit and afterPath do not affect this list, so each pass gets the same 512 folders even
        // after earlier passes have saved predictions for them. at() throws for a model id without
        // a list.
        return lists.at(modelID);
    }

    // Keyed by model id; the benchmark must fill cold, archetype and lineage before the pipeline
    // runs.
    std::map<std::string, std::vector<FolderRecord>> lists;
};

/// Keeps nothing, so that no log line is formatted.
class QuietSink final : public Platform::OSLog::LogSink {
public:
    bool isEnabled(std::string_view, std::string_view, Platform::OSLog::LogType) const override { return false; }
    void write(const Platform::OSLog::LogEntry&) override {}
};

// Only the path differs between records, so the folders are alike in their numbers.
FolderScanRecord scan(const std::string& path) {
    return FolderScanRecord(path, 3, 0, 4096, 8192, 2048, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                            ExtensionHistogram(), std::nullopt);
}

// Describes the three toy models to the pipeline. The feature lists here and the models in the
// benchmark's source have to agree: two inputs for cold, four for archetypes, and for lineage the
// names anchor_depth and events_last_7d.
ModelReleaseMetadata release() {
    using Metadata = ModelReleaseMetadata;
    const Metadata::FeatureConstruction construction(21600, {}, {}, 91);
    std::map<std::string, Metadata::ModelMetadata> models;
    models.emplace("cold", Metadata::ModelMetadata({"file_count", "total_size_bytes"}, construction, "00", std::nullopt,
                                                   std::nullopt));
    // There are three names for the three centroids of the toy model. The key is archetypes,
    // whereas the database lists use the model id archetype.
    models.emplace(
        "archetypes",
        Metadata::ModelMetadata({"events_history_log1p", "n_files_unique_log1p", "writes_ratio", "unlinks_ratio"},
                                construction, "01", std::vector<std::string>{"idle", "busy", "bulk"}, std::nullopt));
    models.emplace("lineage",
                   Metadata::ModelMetadata({"anchor_depth", "events_last_7d"}, construction, "02", std::nullopt,
                                           Metadata::LineageDeviceContract(
                                               {"anchor_hash", "anchor_depth", "bundle_id_hash", "events_last_7d"}, 0.8,
                                               0.6, false, false, "__system__")));
    return Metadata("bench-1", std::move(models));
}

void BM_StalePassChunk1536Folders100Anchors50Apps(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "folder-pipeline-bench-XXXXXX").string();
    const std::filesystem::path root = ::mkdtemp(pattern.data());
    auto database = std::make_shared<ThirdsDatabase>(std::make_shared<BenchInfo>(root));
    database->bootstrap();
    // The home path only serves as a prefix for the made-up folders; the index file itself stays
    // under the temporary root.
    const std::string home = realHomeDirectoryPath();
    std::vector<FolderScanRecord> scans;
    // Each anchor adds itself and 16 children, 1,700 records in all, which leaves enough for the
    // 1,536 taken below. Starting the numbers at 100 and 10 keeps their width equal, so sorting
    // paths as text also sorts them by number.
    for (int anchor = 0; anchor < 100; ++anchor) {
        const std::string anchorPath = home + "/Projects/p" + std::to_string(100 + anchor) + "/web/app";
        scans.push_back(scan(anchorPath));
        for (int child = 0; child < 16; ++child) {
            scans.push_back(scan(anchorPath + "/c" + std::to_string(10 + child)));
        }
    }
    const Date now = Date::fromTimeIntervalSince1970(1'700'000'000);
    (void)database->upsertFolders(scans, now, std::nullopt);
    const auto folders = database->folders(home + "/Projects");
    // The three ranges do not overlap, so each folder is listed as stale for one model at most.
    // The fixed offsets require folders() to return at least 1,536 entries.
    database->lists["cold"].assign(folders.begin(), folders.begin() + 512);
    database->lists["archetype"].assign(folders.begin() + 512, folders.begin() + 1024);
    database->lists["lineage"].assign(folders.begin() + 1024, folders.begin() + 1536);

    const FolderPredictionPipeline::ModelSource source{
        release, [](FolderIntelligenceModelAsset asset) -> FolderIntelligenceModels::ModelPointer {
            using Platform::ModelRuntime::Model;
            switch (asset) {
            case FolderIntelligenceModelAsset::cold:
                return Model::fromJSON(R"({"kind": "linear", "inputs": ["feature_0", "feature_1"],
                    "weights": [0.001, 0.0], "bias": 1.0})");
            case FolderIntelligenceModelAsset::archetypes:
                return Model::fromJSON(R"({"kind": "nearest_centroid",
                    "centroids": [[0, 0, 0, 0], [1, 1, 1, 1], [5, 5, 5, 5]], "cluster_id": false})");
            case FolderIntelligenceModelAsset::lineage:
                return Model::fromJSON(R"({"kind": "owner_scorer", "inputs": ["anchor_depth", "events_last_7d"],
                    "weights": [1.0, 0.0], "bias": -4.0})");
            }
            return nullptr;
        }};
    // home is captured by reference, so it must outlive the pipeline that is given this function;
    // it does, being declared earlier.
    const auto installedApps = [&home] {
        std::vector<LineageCandidateApp> candidates;
        for (int app = 0; app < 50; ++app) {
            const std::string id = "com.example.app" + std::to_string(app);
            candidates.emplace_back(id, "App " + std::to_string(app), "/Applications/" + id + ".app/Contents/MacOS/x",
                                    std::string("1.0"), 0, home);
        }
        return LineageAppInventory(std::move(candidates), {});
    };
    // The query object and the pipeline are given the same ThirdsDatabase, so both work on one
    // index and a virtual call from either reaches the override. The clock returns one fixed time,
    // so the date does not vary between passes.
    FolderPredictionPipeline pipeline(
        std::make_shared<FolderIndexQuery>(database), database, source, installedApps, [now] { return now; },
        std::make_shared<QuietSink>());
    for (auto _ : state) {
        // A pass is begun, run for a single chunk and ended in each iteration, so beginning and
        // ending it are timed too.
        auto pass = pipeline.beginStalePass();
        pipeline.runStalePassChunk(pass, [] { return false; });
        pipeline.endStalePass();
        benchmark::DoNotOptimize(pass);
    }
    // 1,536 is the three lists of 512 together, so the reported rate is in folders per second.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 1536);
    // The pipeline still exists at this point and was given a share of the database, so the index
    // is closed explicitly before its files are removed.
    database->close();
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}
BENCHMARK(BM_StalePassChunk1536Folders100Anchors50Apps)->Unit(benchmark::kMillisecond);

} // namespace
