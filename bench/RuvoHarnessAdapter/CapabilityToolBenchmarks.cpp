// 10,000 calls of a capability tool whose handler does nothing, bare and behind the prompt-cancellation wrapper
// the chat registers it with.
#include <RuvoHarnessAdapter/Tools/CapabilityTool.hpp>
#include <RuvoHarnessAdapter/Tools/PromptlyCancellableTool.hpp>

#include <RuvoHarness/Engine/ToolConcurrencyConfig.hpp>
#include <RuvoHarness/Tools/InterruptionSignal.hpp>
#include <RuvoHarness/Tools/ToolExecutionContext.hpp>
#include <RuvoHarness/Tools/ToolRegistry.hpp>
#include <RuvoHarness/Tools/ToolSessionState.hpp>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace RuvoHarnessAdapter;
using MCPHostService::MCPJSONObject;
using MCPHostService::MCPJSONValue;

// The using directive stays inside the function, so elsewhere in this code the harness's names
// need their prefix.
RuvoHarness::ToolExecutionContext context() {
    using namespace RuvoHarness;
    return ToolExecutionContext(Platform::Foundation::URL::fileURL("/work", true), "session-1",
                                Model(ModelVendor::anthropic, "model-x", 200000), std::make_shared<ToolSessionState>(),
                                {}, nullptr, std::make_shared<InterruptionSignal>(), std::make_shared<ToolRegistry>(),
                                nullptr,
                                std::make_shared<const ToolConcurrencyConfig>(ToolConcurrencyConfig::defaultConfig()));
}

// Each call makes a tool of its own. The schema names one property, `scan_id`, with no constraints
// on it.
std::shared_ptr<const CapabilityTool> noOpTool() {
    const MCPJSONValue schema(
        MCPJSONObject{{"type", "object"}, {"properties", MCPJSONObject{{"scan_id", MCPJSONObject{}}}}});
    return std::make_shared<const CapabilityTool>(
        MCPHostService::MCPToolRegistration("scan_junk", "Scans.", schema, false, false,
                                            [](const MCPHostService::MCPToolCall&) {
                                                // A fixed reply that ignores the call, so what is
                                                // measured is the path to the handler and back.
                                                return MCPHostService::MCPToolResponse(
                                                    "Found 3 GB.", std::nullopt, false, std::nullopt, std::nullopt);
                                            }),
        std::unordered_set<AgentAbilitiesCore::ToolTrait>{}, std::nullopt);
}

// Takes the base class, so the bare tool and the wrapped one go through the same virtual
// `execute`. The context and arguments are made once and shared by the calls.
void run(benchmark::State& state, const RuvoHarness::BaseTool& tool) {
    const auto callContext = context();
    const RuvoHarness::JSONValue::Object arguments{{"scan_id", "s1"}, {"limit", 5}};
    for (auto _ : state) {
        // One iteration is 10,000 calls, so a reported millisecond means 100 nanoseconds a call.
        for (int call = 0; call < 10'000; ++call) {
            benchmark::DoNotOptimize(tool.execute(arguments, callContext));
        }
    }
}

void BM_TenThousandCapabilityToolCalls(benchmark::State& state) {
    // The temporary shared pointer lives until the full expression ends, so the tool outlasts
    // `run`.
    run(state, *noOpTool());
}
BENCHMARK(BM_TenThousandCapabilityToolCalls)->Unit(benchmark::kMillisecond);

void BM_TenThousandPromptlyCancellableCalls(benchmark::State& state) {
    // Wraps the same kind of tool as the benchmark above, so the difference between the two times
    // is the wrapper's cost.
    const PromptlyCancellableTool tool(noOpTool(), nullptr);
    run(state, tool);
}
BENCHMARK(BM_TenThousandPromptlyCancellableCalls)->Unit(benchmark::kMillisecond);

} // namespace
