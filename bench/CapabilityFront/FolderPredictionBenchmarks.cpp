// Decoding stored prediction rows into per-folder views: 100,000 rows (cold, archetype and lineage for 33,334
// folders), beside nlohmann-json reading the same payloads into the same fields.
#include <CapabilityFront/FolderIntelligenceService/FolderPredictionPayloads.hpp>
#include <CapabilityFront/FolderIntelligenceService/FolderPredictions.hpp>

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace CapabilityFront;

/// The rows of each folder, in the database's order.
const std::vector<std::vector<FolderPredictionRecord>>& storedRows() {
    // Built once, on the first call, and shared by both benchmarks, so they decode the very same
    // payloads.
    static const auto rows = [] {
        std::vector<std::vector<FolderPredictionRecord>> folders;
        const auto computedAt = Platform::Foundation::Date::fromTimeIntervalSince1970(1'700'000'000);
        // Each round adds three rows, and the loop ends at the first total of at least 100,000:
        // 33,334 folders, or 100,002 rows.
        for (int i = 0; folders.size() * 3 < 100'000; ++i) {
            const std::string path = "/Users/me/Projects/p" + std::to_string(i);
            // Even folders have no archetype name, so the decoders also meet that case. The cold
            // payload is built from a logarithm: for i = 49 it is that of 3,600 * 50 = 180,000,
            // which the nlohmann-json loop below undoes with exp().
            folders.push_back({
                FolderPredictionRecord(path, "archetype", "2026.1",
                                       archetypePayload(i % 2 ? std::optional<std::string>("Project") : std::nullopt,
                                                        i % 7, 0.125 * (i % 9)),
                                       computedAt),
                FolderPredictionRecord(path, "cold", "2026.1", coldPayload(std::log(3600.0 * (1 + i % 50))),
                                       computedAt),
                FolderPredictionRecord(path, "lineage", "2026.1+apps.0123456789abcdef",
                                       lineagePayload({FolderLineage::Label::app,
                                                       "com.example.App" + std::to_string(i % 40), std::nullopt, 0.75}),
                                       computedAt),
            });
        }
        return folders;
    }();
    return rows;
}

void BM_DecodePredictionViews100k(benchmark::State& state) {
    const auto& rows = storedRows();
    for (auto _ : state) {
        for (const auto& folder : rows) {
            benchmark::DoNotOptimize(FolderPredictions::make(folder.front().folderPath(), folder, false));
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * rows.size() * 3));
}
BENCHMARK(BM_DecodePredictionViews100k)->Unit(benchmark::kMillisecond);

// The counterpart to the benchmark above: it parses each payload into a generic JSON value and
// then picks the target field by model id.
void BM_NlohmannDecodePredictions100k(benchmark::State& state) {
    const auto& rows = storedRows();
    for (auto _ : state) {
        for (const auto& folder : rows) {
            // Declared per folder, so that a value from the previous folder cannot carry over.
            std::optional<double> coldness;
            std::optional<FolderArchetype> archetype;
            std::optional<FolderLineage> lineage;
            for (const auto& row : folder) {
                // With exceptions turned off, malformed text gives a discarded value that is
                // neither number nor object, so the row is skipped.
                const auto json = nlohmann::json::parse(row.payload(), nullptr, false);
                if (row.modelID() == "cold" && json.is_number()) {
                    coldness = std::exp(json.get<double>());
                } else if (row.modelID() == "archetype" && json.is_object()) {
                    // Only the name may be missing. The other two fields have to be present, as
                    // get() throws on the null that a missing key yields.
                    archetype = FolderArchetype{
                        json.contains("name") ? std::optional(json["name"].get<std::string>()) : std::nullopt,
                        json["clusterID"].get<std::int64_t>(), json["centroidDistance"].get<double>()};
                } else if (row.modelID() == "lineage" && json.is_object()) {
                    // The label is set to app without looking at the payload, which fits because
                    // storedRows() writes no other label.
                    lineage = FolderLineage{FolderLineage::Label::app, json["bundleID"].get<std::string>(),
                                            std::nullopt, json["score"].get<double>()};
                }
            }
            benchmark::DoNotOptimize(coldness);
            benchmark::DoNotOptimize(archetype);
            benchmark::DoNotOptimize(lineage);
        }
    }
    // Counts rows, not folders: three for each folder, 100,002 per iteration.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * rows.size() * 3));
}
BENCHMARK(BM_NlohmannDecodePredictions100k)->Unit(benchmark::kMillisecond);

} // namespace
