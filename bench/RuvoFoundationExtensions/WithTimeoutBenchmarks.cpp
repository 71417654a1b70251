#include <RuvoFoundationExtensions/Atomic.hpp>
#include <RuvoFoundationExtensions/WithTimeout.hpp>

#include <Platform/Concurrency/ContinuousClock.hpp>

#include <benchmark/benchmark.h>

namespace {

using namespace RuvoFoundationExtensions;

// The cost of the time limit around an operation that answers at once: the group, the timer and the detached task.
void withTimeoutImmediateOperation(benchmark::State& state) {
    auto clock = Platform::Concurrency::ContinuousClock::shared();
    for (auto _ : state) {
        benchmark::DoNotOptimize(withTimeout(10, *clock, [] { return 1; }));
    }
}
BENCHMARK(withTimeoutImmediateOperation);

void atomicMutate(benchmark::State& state) {
    Atomic<long long> counter(0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(counter.mutate([](long long& value) { ++value; }));
    }
}
BENCHMARK(atomicMutate);

} // namespace
