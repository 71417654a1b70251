// 10,000 calls of a no-op mutating tool through the controlled tool and its gate, and 100,000 text deltas relayed
// through the controlled model client.
#include <RuvoHarnessAdapter/Control/ControlledTool.hpp>
#include <RuvoHarnessAdapter/Control/HarnessControl.hpp>

#include <RuvoHarness/Engine/ToolConcurrencyConfig.hpp>
#include <RuvoHarness/Model/TextBlock.hpp>
#include <RuvoHarness/Tools/InterruptionSignal.hpp>
#include <RuvoHarness/Tools/ToolExecutionContext.hpp>
#include <RuvoHarness/Tools/ToolRegistry.hpp>
#include <RuvoHarness/Tools/ToolSessionState.hpp>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace RuvoHarnessAdapter;
using RuvoHarness::APIStreamEvent;
using Stream = Platform::Concurrency::AsyncThrowingStream<APIStreamEvent>;

// Returns a controller whose turn has already begun, because the benchmarks go straight to tool
// calls or streaming and do not begin a turn themselves.
std::shared_ptr<TurnController> controller() {
    auto made = TurnController::make(RuvoDomain::TurnPolicy(32, std::nullopt, std::nullopt, std::nullopt, true, true),
                                     std::nullopt);
    made->beginTurn(std::nullopt);
    return made;
}

// The tool ignores its input and returns a fixed outcome, so the measured time is mostly that of
// the wrapper and the gate around it.
class NoOpTool final : public RuvoHarness::BaseTool {
public:
    std::string name() const override { return "mcp_sparrowick_move_items"; }
    std::string description() const override { return "Moves."; }
    RuvoHarness::JSONValue inputSchema() const override { return RuvoHarness::JSONValue::Object{}; }
    RuvoHarness::ToolOutcome execute(const RuvoHarness::JSONValue::Object&,
                                     const RuvoHarness::ToolExecutionContext&) const override {
        return RuvoHarness::ToolOutcome::success("Moved.", std::nullopt);
    }
};

void BM_TenThousandGatedToolCalls(benchmark::State& state) {
    using namespace RuvoHarness;
    // Context, tool and arguments are built once before the loop, which keeps their construction
    // out of the measured time.
    const ToolExecutionContext context(
        Platform::Foundation::URL::fileURL("/work", true), "session-1",
        Model(ModelVendor::anthropic, "model-x", 200000), std::make_shared<ToolSessionState>(), {}, nullptr,
        std::make_shared<InterruptionSignal>(), std::make_shared<ToolRegistry>(), nullptr,
        std::make_shared<const ToolConcurrencyConfig>(ToolConcurrencyConfig::defaultConfig()));
    // All iterations go through this one tool and its one controller, within the single turn begun
    // in controller(). No iteration starts from a fresh turn.
    const ControlledTool tool(std::make_shared<NoOpTool>(), controller(), true);
    const JSONValue::Object arguments{{"scan_id", "s1"}};
    for (auto _ : state) {
        for (int call = 0; call < 10'000; ++call) {
            // The outcome is handed to DoNotOptimize so that the compiler cannot drop a call whose
            // result nobody reads.
            benchmark::DoNotOptimize(tool.execute(arguments, context));
        }
    }
}
BENCHMARK(BM_TenThousandGatedToolCalls)->Unit(benchmark::kMillisecond);

/// Streams 100,000 deltas and a complete message as fast as the consumer takes them.
class DeltaClient final : public RuvoHarness::APIClient {
public:
    Stream streamMessage(RuvoHarness::APIMessageRequest) override {
        auto [stream, continuation] = Stream::makeStream();
        // The deltas are all yielded before the stream is returned, so the consumer begins with a
        // full stream, and the cost of filling it is part of every iteration.
        for (int delta = 0; delta < 100'000; ++delta) {
            continuation.yield(APIStreamEvent::textDelta("word "));
        }
        // The complete message holds only the short text "words" and not the joined deltas, so it
        // adds next to nothing to the cost of the relay.
        continuation.yield(APIStreamEvent::messageComplete(
            RuvoHarness::ConversationMessage(RuvoHarness::ConversationMessage::Role::assistant,
                                             {RuvoHarness::TextBlock{"words"}}),
            {}, "end_turn"));
        // Ends the sequence: without it the reading loop would wait for another event after the
        // complete message.
        continuation.finish();
        return stream;
    }
};

void BM_RelayHundredThousandDeltas(benchmark::State& state) {
    // The wrapped client is reused by all iterations, with one controller in one begun turn; only
    // the stream is new each time.
    const auto client = HarnessControl::client(std::make_shared<DeltaClient>(), controller());
    const RuvoHarness::APIMessageRequest request{
        RuvoHarness::Model(RuvoHarness::ModelVendor::anthropic, "model-x", 200000),
        {},
        std::nullopt,
        1024,
        {},
        RuvoHarness::ToolChoice::auto_()};
    for (auto _ : state) {
        auto events = client->streamMessage(request).makeIterator();
        // Counts every event, not just deltas: a relay that passes everything on one for one gives
        // 100,000 deltas plus one complete message, 100,001.
        std::size_t count = 0;
        while (auto event = events.next()) {
            ++count;
        }
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_RelayHundredThousandDeltas)->Unit(benchmark::kMillisecond);

} // namespace
