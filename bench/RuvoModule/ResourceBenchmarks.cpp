#include <RuvoModule/Resources/RuvoModuleAsset.hpp>
#include <RuvoModule/Resources/RuvoModuleStrings.hpp>

#include <benchmark/benchmark.h>

namespace {

using namespace RuvoModule;

// After the first read a constant only checks its once flag.
void BM_ConstantAfterFirstRead(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(RuvoModuleStrings::Sidebar::title());
    }
}
BENCHMARK(BM_ConstantAfterFirstRead);

// A formatting function looks up and formats on every call.
void BM_FormattingWithText(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(RuvoModuleStrings::Chat::Tool::Subject::spaceIn("Downloads"));
    }
}
BENCHMARK(BM_FormattingWithText);

void BM_FormattingWithNumber(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(RuvoModuleStrings::Chat::Tool::Subject::spaceIn(42));
    }
}
BENCHMARK(BM_FormattingWithNumber);

void BM_ViewImage(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(RuvoModuleAsset::ruvoIcon.viewImage());
    }
}
BENCHMARK(BM_ViewImage);

} // namespace
