#include <AgentAbilitiesCore/ResultSchema/Scan.hpp>

#include <benchmark/benchmark.h>

#include <string>

namespace {

namespace R = AgentAbilitiesCore::ResultSchemaV2;

/// A scan of 20 categories, each with 99 rows: 2,000 tree nodes.
R::Scan largeScan() {
    R::Scan scan{.scanID = "scan-1", .scannedAt = Platform::Foundation::Date::fromTimeIntervalSince1970(1.7e9)};
    for (int c = 0; c < 20; ++c) {
        R::TreeNode category{.nodeID = "c" + std::to_string(c),
                             .title = "Category " + std::to_string(c),
                             .level = R::NodeLevel::category,
                             .selection = R::Selection::mixed,
                             .sizeBytes = 1'000'000'000,
                             .selectedSizeBytes = 500'000'000,
                             .itemCount = 99,
                             .hasChildren = true,
                             .canBeSelected = true,
                             .children = std::vector<R::TreeNode>{}};
        for (int r = 0; r < 99; ++r) {
            category.children->push_back(
                R::TreeNode{.nodeID = "c" + std::to_string(c) + "r" + std::to_string(r),
                            .title = "Cache of com.example.app" + std::to_string(r),
                            .level = R::NodeLevel::row,
                            .selection = r % 2 ? R::Selection::selected : R::Selection::deselected,
                            .sizeBytes = 10'000'000 + r,
                            .selectedSizeBytes = r % 2 ? 10'000'000 + r : 0,
                            .itemCount = 1,
                            .canBeSelected = true,
                            .iconKey = "user_caches",
                            .path = "/Users/ada/Library/Caches/com.example.app" + std::to_string(r)});
        }
        scan.categories.push_back(std::move(category));
    }
    scan.itemCount = 1980;
    return scan;
}

void encodeScan(benchmark::State& state) {
    const auto scan = largeScan();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto text = R::encoder().encode(scan);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(encodeScan)->Unit(benchmark::kMillisecond);

void jsonOfScan(benchmark::State& state) {
    const auto scan = largeScan();
    for (auto _ : state) {
        benchmark::DoNotOptimize(R::json(scan));
    }
}
BENCHMARK(jsonOfScan)->Unit(benchmark::kMillisecond);

void typedDecodeOfScan(benchmark::State& state) {
    const auto text = R::encoder().encode(largeScan());
    for (auto _ : state) {
        benchmark::DoNotOptimize(R::decode<R::Scan>(text));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(typedDecodeOfScan)->Unit(benchmark::kMillisecond);

} // namespace
