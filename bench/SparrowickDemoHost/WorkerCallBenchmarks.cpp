#include <SparrowickDemoHost/DemoHost.hpp>

#include <CleanupLinkCore/Server/CapabilityBridgePort.hpp>
#include <CleanupLinkCore/Wire/CleanupBridgeMessage.hpp>

#include <Platform/Foundation/JSONValue.hpp>
#include <Platform/Foundation/UUID.hpp>

#include <benchmark/benchmark.h>

namespace {

using Platform::Foundation::JSONObject;
using Platform::Foundation::JSONValue;

/// The worker's share of one `get_performance` call of every list: the demo host's capability answers, and its
/// result is encoded as the frame the bridge sends back.
void BM_WorkerAnswersGetPerformance(benchmark::State& state) {
    const SparrowickDemoHost::DemoHost host;
    const auto port = host.capabilityPort();
    const JSONValue arguments(JSONObject{{"scope", JSONValue("all")}});
    const auto id = Platform::Foundation::UUID::random();
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto result = port->invoke("get_performance", arguments, nullptr, nullptr);
        const std::string frame = CleanupLinkCore::CleanupBridgeMessage(
                                      CleanupLinkCore::CleanupBridgeMessage::InvocationResult{id, std::move(result)})
                                      .encode();
        bytes = frame.size();
        benchmark::DoNotOptimize(frame.data());
    }
    state.counters["frameBytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WorkerAnswersGetPerformance)->Unit(benchmark::kMicrosecond);

} // namespace
