/*
 * Times runBatch() on 1,000 inputs with a small archetype model whose JSON is put together as
 * text. The task and the inputs are made before the loop, so parsing the model is not measured.
 */
#include <CapabilityFront/FolderIntelligenceModels/FolderIntelligenceModels.hpp>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

/// A nearest-centroid model of eight clusters over 40 features, as the archetype model is shaped.
std::string archetypeModel() {
    std::string centroids;
    for (int cluster = 0; cluster < 8; ++cluster) {
        centroids += cluster == 0 ? "[" : ",[";
        for (int feature = 0; feature < 40; ++feature) {
            if (feature > 0) {
                centroids += ',';
            }
            // The values follow a fixed pattern with .5 appended: cluster 2, feature 3 gives 17 %
            // 11 = 6, so 6.5. No two clusters share a value in any feature.
            centroids += std::to_string((cluster * 7 + feature) % 11);
            centroids += ".5";
        }
        centroids += "]";
    }
    return R"({"kind": "nearest_centroid", "centroids": [)" + centroids + "]}";
}

void BM_ArchetypeBatch(benchmark::State& state) {
    const auto task = CapabilityFront::FolderIntelligenceModels::makeArchetypeTask(
        Platform::ModelRuntime::Model::fromJSON(archetypeModel()));
    // The row width has to match the 40 values in each centroid.
    std::vector<std::vector<double>> inputs(1'000, std::vector<double>(40));
    for (std::size_t row = 0; row < inputs.size(); ++row) {
        for (std::size_t feature = 0; feature < 40; ++feature) {
            inputs[row][feature] = static_cast<double>((row * 31 + feature * 17) % 13);
        }
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(task.runBatch(inputs));
    }
}
BENCHMARK(BM_ArchetypeBatch)->Unit(benchmark::kMillisecond);

} // namespace
