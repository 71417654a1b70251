#include "LargeScan.hpp"

#include <AgentAbilitiesCore/Outputs/CapabilityPayload.hpp>

#include <Platform/Foundation/JSONDecoder.hpp>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using AgentAbilitiesCore::CapabilityPayload;
namespace R = AgentAbilitiesCore::ResultSchemaV2;

/// A cleanup payload whose record and document both hold the 2,000-node scan.
CapabilityPayload largeCleanupPayload() {
    const auto scan = *R::json(AgentAbilitiesBench::largeScan());
    return CapabilityPayload(AgentAbilitiesCore::CleanupToolOutput{scan, "Found 20 GB.", std::nullopt, scan});
}

void encodeCleanupPayload(benchmark::State& state) {
    const auto payload = largeCleanupPayload();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto text = CapabilityPayload::encoder().encode(payload);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(encodeCleanupPayload)->Unit(benchmark::kMillisecond);

void decodeCleanupPayload(benchmark::State& state) {
    const auto text = CapabilityPayload::encoder().encode(largeCleanupPayload());
    for (auto _ : state) {
        benchmark::DoNotOptimize(R::decoder().decode<CapabilityPayload>(text));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(decodeCleanupPayload)->Unit(benchmark::kMillisecond);

// The same text through a general-purpose JSON library: a parse into its tree and a sorted dump, without the
// payload's typed reading.
void nlohmannParseCleanupPayload(benchmark::State& state) {
    const auto text = CapabilityPayload::encoder().encode(largeCleanupPayload());
    for (auto _ : state) {
        benchmark::DoNotOptimize(nlohmann::json::parse(text));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(nlohmannParseCleanupPayload)->Unit(benchmark::kMillisecond);

void nlohmannDumpCleanupPayload(benchmark::State& state) {
    const auto tree = nlohmann::json::parse(CapabilityPayload::encoder().encode(largeCleanupPayload()));
    for (auto _ : state) {
        benchmark::DoNotOptimize(tree.dump());
    }
}
BENCHMARK(nlohmannDumpCleanupPayload)->Unit(benchmark::kMillisecond);

} // namespace
