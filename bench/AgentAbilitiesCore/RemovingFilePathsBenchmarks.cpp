#include <AgentAbilitiesCore/Catalog/CapabilityJSON.hpp>

#include <Platform/Foundation/JSONReader.hpp>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>

using namespace AgentAbilitiesCore;

namespace {

// A cleanup tree of 10 categories, 100 groups each and 9 rows per group: 10,010 nodes, about 2 MB of JSON, every
// node with a "path".
std::string cleanupTreeText() {
    std::string text = R"({"kind":"junk","scan_id":"S1","path":"/","categories":[)";
    int node = 0;
    for (int category = 0; category < 10; ++category) {
        text += category ? "," : "";
        text += R"({"id":"c)" + std::to_string(category) + R"(","title":"System Junk","path":"/Users/alice/Library",)";
        text += R"("size":123456789,"selected":true,"groups":[)";
        for (int group = 0; group < 100; ++group) {
            text += group ? "," : "";
            text += R"({"id":"g)" + std::to_string(++node) + R"(","title":"User Caches","selected":false,)";
            text += R"("path":"/Users/alice/Library/Caches/com.example.app)" + std::to_string(node) + R"(",)";
            text += R"("size":4567890,"rows":[)";
            for (int row = 0; row < 9; ++row) {
                text += row ? "," : "";
                text += R"({"id":"r)" + std::to_string(++node) + R"(","name":"cache-)" + std::to_string(row);
                text += R"(.db","path":"/Users/alice/Library/Caches/com.example.app)" + std::to_string(node);
                text += R"(/Cache.noindex/data-)" + std::to_string(row) + R"(.db","size":)" + std::to_string(node * 97);
                text += R"(,"modified":"2024-05-01T12:30:00Z","kind":"file","selected":true,"tags":["cache","safe"]})";
            }
            text += "]}";
        }
        text += "]}";
    }
    text += "]}";
    return text;
}

const std::string& fixture() {
    static const std::string text = cleanupTreeText();
    return text;
}

void BM_RemovingFilePaths(benchmark::State& state) {
    const CapabilityJSON tree = Platform::Foundation::JSONReader::read(fixture());
    for (auto _ : state) {
        benchmark::DoNotOptimize(removingFilePaths(tree));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture().size()));
}
BENCHMARK(BM_RemovingFilePaths)->Unit(benchmark::kMillisecond);

nlohmann::json withoutPaths(const nlohmann::json& value) {
    if (value.is_object()) {
        nlohmann::json kept = nlohmann::json::object();
        for (const auto& [key, member] : value.items()) {
            if (key != "path") {
                kept.emplace(key, withoutPaths(member));
            }
        }
        return kept;
    }
    if (value.is_array()) {
        nlohmann::json elements = nlohmann::json::array();
        for (const auto& element : value) {
            elements.push_back(withoutPaths(element));
        }
        return elements;
    }
    return value;
}

void BM_RemovingFilePathsNlohmann(benchmark::State& state) {
    const nlohmann::json tree = nlohmann::json::parse(fixture());
    for (auto _ : state) {
        benchmark::DoNotOptimize(withoutPaths(tree));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture().size()));
}
BENCHMARK(BM_RemovingFilePathsNlohmann)->Unit(benchmark::kMillisecond);

} // namespace
