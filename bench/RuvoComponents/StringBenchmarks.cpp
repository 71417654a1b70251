#include <RuvoComponents/Strings/RuvoComponentsStrings.hpp>

#include <benchmark/benchmark.h>

namespace {

using namespace RuvoComponents::RuvoComponentsStrings;

// What a card pays per text it draws: constants are kept, format leaves look up and format on every call.
void BM_ConstantAfterFirstRead(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(Chat::OptionsCard::cleanUp());
    }
}
BENCHMARK(BM_ConstantAfterFirstRead);

void BM_TwoNumberedTextArguments(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(Chat::MacCard::used("10 GB", "500 GB"));
    }
}
BENCHMARK(BM_TwoNumberedTextArguments);

void BM_IntegerArgument(benchmark::State& state) {
    std::int64_t count = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Chat::ToolCallProgress::Header::performedActions(++count));
    }
}
BENCHMARK(BM_IntegerArgument);

} // namespace
