// 1,000,000 card admissions from 8 threads at once on one controller, as the tool calls of a chat make them.
#include <RuvoHarnessAdapter/Control/TurnController.hpp>

#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

namespace {

using RuvoHarnessAdapter::TurnController;

void BM_AdmitCardFromEightThreads(benchmark::State& state) {
    constexpr int threads = 8;
    // Divides evenly into 125,000 calls per thread; a remainder would be lost and the iteration
    // would fall short of the million.
    constexpr int callsPerThread = 1'000'000 / threads;
    const auto controller = TurnController::make(
        RuvoDomain::TurnPolicy(32, std::nullopt, std::nullopt, std::nullopt, true, true), "guided-cleanup");
    controller->beginTurn(std::nullopt);
    const TurnController::Arguments arguments{{"scan_id", RuvoHarness::JSONValue("Junk ")}};
    for (auto _ : state) {
        // The vector is destroyed at the end of each iteration and every jthread joins then, so
        // the iteration covers all calls, including starting the threads.
        std::vector<std::jthread> workers;
        for (int worker = 0; worker < threads; ++worker) {
            workers.emplace_back([&] {
                for (int call = 0; call < callsPerThread; ++call) {
                    benchmark::DoNotOptimize(controller->admitCard("mcp_sparrowick_clean_up", arguments, 1));
                }
            });
        }
    }
    state.SetItemsProcessed(state.iterations() * threads * callsPerThread);
}
// The calls run on the workers, so wall time is used; the main thread's CPU time would miss them.
BENCHMARK(BM_AdmitCardFromEightThreads)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
