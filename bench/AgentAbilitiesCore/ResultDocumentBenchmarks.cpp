#include "LargeScan.hpp"

#include <AgentAbilitiesCore/ResultSchema/Scan.hpp>

#include <benchmark/benchmark.h>

#include <string>

namespace {

namespace R = AgentAbilitiesCore::ResultSchemaV2;
using AgentAbilitiesBench::largeScan;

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
