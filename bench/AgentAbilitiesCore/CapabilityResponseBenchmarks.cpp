#include <AgentAbilitiesCore/Catalog/CapabilityResponse.hpp>

#include <Platform/Foundation/JSONWriter.hpp>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using namespace AgentAbilitiesCore;
namespace Foundation = Platform::Foundation;

/// A cleanup record of 100 categories with 99 rows each (10,000 nodes, about 2 MB of JSON), every category dated.
CapabilityJSON largeRecord() {
    Foundation::JSONArray categories;
    for (int c = 0; c < 100; ++c) {
        Foundation::JSONArray rows;
        for (int r = 0; r < 99; ++r) {
            const auto id = std::to_string(c) + "-" + std::to_string(r);
            rows.emplace_back(Foundation::JSONObject{
                {"node_id", "node-" + id},
                {"title", "Cache folder of an application number " + id},
                {"path", "/Users/someone/Library/Caches/com.example.application-" + id},
                {"size_bytes", std::int64_t{1'000'000} + r},
                {"is_selected", r % 2 == 0},
                {"item_count", std::int64_t{r}},
            });
        }
        categories.emplace_back(Foundation::JSONObject{{"node_id", "category-" + std::to_string(c)},
                                                       {"title", "Category " + std::to_string(c)},
                                                       {"scanned_at", "2024-05-11T12:30:00Z"},
                                                       {"children", std::move(rows)}});
    }
    return Foundation::JSONObject{
        {"scan_id", "scan-1"}, {"scanned_at", "2024-05-11T12:30:00Z"}, {"categories", std::move(categories)}};
}

const auto now = Foundation::Date::fromTimeIntervalSince1970(1'715'430'930);

void inAppCleanupResponse(benchmark::State& state) {
    const auto result = CapabilityResult::success(
        CapabilityPayload(CleanupToolOutput{largeRecord(), "Found 10 GB.", std::nullopt, std::nullopt}));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const CapabilityResponse response(result, CapabilityHost::inAppChat, now);
        bytes = response.text().size();
        benchmark::DoNotOptimize(response);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(inAppCleanupResponse)->Unit(benchmark::kMillisecond);

// The part of that work a general-purpose JSON library would do: a copy of the tree and a sorted compact dump.
void nlohmannCopyAndDump(benchmark::State& state) {
    const auto tree = nlohmann::json::parse(Foundation::JSONWriter::write(largeRecord()));
    for (auto _ : state) {
        auto copy = tree;
        benchmark::DoNotOptimize(copy.dump());
    }
}
BENCHMARK(nlohmannCopyAndDump)->Unit(benchmark::kMillisecond);

} // namespace
