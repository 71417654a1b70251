#include <Platform/HealthMonitor/BaseMonitor.hpp>

#include <benchmark/benchmark.h>

namespace {

struct Report {};

class Monitor final : public Platform::HealthMonitor::BaseMonitor<Report> {
public:
    using BaseMonitor::performAsyncUpdate;
    using BaseMonitor::performSync;
    int value = 0;
};

// A table lookup from a peer's thread: one hand-over to the executor and back.
void performSyncFromAnotherThread(benchmark::State& state) {
    Monitor monitor;
    for (auto _ : state) {
        benchmark::DoNotOptimize(monitor.performSync([&] { return ++monitor.value; }));
    }
}
BENCHMARK(performSyncFromAnotherThread)->UseRealTime();

// The same call made from the executor itself, which runs in place.
void performSyncInPlace(benchmark::State& state) {
    Monitor monitor;
    monitor.performSync([&] {
        for (auto _ : state) {
            benchmark::DoNotOptimize(monitor.performSync([&] { return ++monitor.value; }));
        }
    });
}
BENCHMARK(performSyncInPlace)->UseRealTime();

// A burst of 1,000 queued updates, then one synchronous call that waits behind them.
void asyncUpdateBurst(benchmark::State& state) {
    Monitor monitor;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            monitor.performAsyncUpdate([&monitor] {
                ++monitor.value;
                return false;
            });
        }
        benchmark::DoNotOptimize(monitor.performSync([&] { return monitor.value; }));
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(asyncUpdateBurst)->UseRealTime();

} // namespace
