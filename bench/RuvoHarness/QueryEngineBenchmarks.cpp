#include <RuvoHarness/Engine/Compactor.hpp>
#include <RuvoHarness/Engine/QueryEngine.hpp>
#include <RuvoHarness/Engine/ToolBatchRunner.hpp>
#include <RuvoHarness/Model/APIClient.hpp>
#include <RuvoHarness/Model/ToolPermissionGate.hpp>
#include <RuvoHarness/Sessions/SessionBackend.hpp>
#include <RuvoHarness/Tools/BaseTool.hpp>
#include <RuvoHarness/Tools/InterruptionSignal.hpp>
#include <RuvoHarness/Tools/ToolRegistry.hpp>
#include <RuvoHarness/Tools/ToolSessionState.hpp>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace RuvoHarness;

const Model benchModel(ModelVendor::anthropic, "model-x", 200000);

/// Streams `deltas` text fragments, then one complete reply.
class DeltaProvider final : public APIClient {
public:
    explicit DeltaProvider(int deltas) : deltas_(deltas) {}

    // Yields every event before it returns the stream, so the reader finds them waiting and no
    // network or producer delay enters the time. The request is ignored.
    Platform::Concurrency::AsyncThrowingStream<APIStreamEvent> streamMessage(APIMessageRequest) override {
        auto parts = Platform::Concurrency::AsyncThrowingStream<APIStreamEvent>::makeStream();
        for (int i = 0; i < deltas_; ++i) {
            parts.continuation.yield(APIStreamEvent::textDelta("tok "));
        }
        // The completed message holds the text "done" and not the joined deltas. It has no tool
        // call in it, so the reply gives the engine no tool to run.
        parts.continuation.yield(APIStreamEvent::messageComplete(
            ConversationMessage(ConversationMessage::Role::assistant, {TextBlock{"done"}}), UsageSnapshot::zero(),
            "end_turn"));
        // Marks the end of the stream after the complete reply; nothing may be yielded after it.
        parts.continuation.finish();
        return parts.stream;
    }

private:
    int deltas_;
};

// Drops what it is given and finds no sessions, which keeps storage out of the measured turn.
class NullBackend final : public SessionBackend {
public:
    void appendMessages(const std::vector<ConversationMessage>&, const std::string&) override {}
    std::optional<SessionRecord> load(const std::string&) override { return std::nullopt; }
    std::vector<SessionListing> list() override { return {}; }
    void deleteSession(const std::string&) override {}
};

// Allows each call without looking at it, so a decision costs no more than making the value.
class AllowAll final : public ToolPermissionGate {
public:
    PermissionDecision decide(const ToolInvocation&, const ToolExecutionContext&) override {
        return PermissionDecision::allow(PermissionDecision::Reason::allowedByAutoMode);
    }
};

// Returns a fixed two-letter result whatever the input, so the batch's time is that of the
// machinery around the tool.
class NoopTool final : public BaseTool {
public:
    std::string name() const override { return "Noop"; }
    std::string description() const override { return "Does nothing."; }
    JSONValue inputSchema() const override { return JSONValue::Object{{"type", "object"}}; }
    ToolOutcome execute(const JSONValue::Object&, const ToolExecutionContext&) const override {
        return ToolOutcome::success("ok", std::nullopt);
    }
};

// The budgets of ten million tokens are far beyond what the short conversations here hold; even
// 100,000 deltas of "tok " are just 400,000 characters.
CompactorConfig quietConfig() {
    return CompactorConfig{{false, TokenBudget::tokens(10'000'000)},
                           TokenBudget::tokens(10'000'000),
                           TokenBudget::tokens(10'000'000),
                           0.4,
                           400,
                           0,
                           2};
}

/// One turn whose reply streams 100k text deltas, from the provider's stream to the reader of the engine's events.
void BM_TextDeltasThroughATurn(benchmark::State& state) {
    const int deltas = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // A fresh engine per iteration keeps the conversation at a single question and answer; a
        // shared one would carry earlier turns along.
        auto engine = std::make_shared<QueryEngine>(
            std::make_shared<DeltaProvider>(deltas), std::make_shared<ToolRegistry>(), std::make_shared<AllowAll>(),
            Platform::Foundation::URL::fileURL("/tmp", true), benchModel, std::nullopt, 10, 1000,
            std::make_shared<Compactor>(quietConfig()), nullptr, false, std::nullopt,
            ToolConcurrencyConfig::defaultConfig(), std::nullopt, std::make_shared<NullBackend>(), "bench");
        std::int64_t received = 0;
        // Reads until the stream ends, so the whole turn is timed. Other kinds of event are read
        // as well but add 0.
        for (const StreamEvent& event : engine->submitMessage("go", std::nullopt)) {
            received += event.kind() == StreamEvent::Case::assistantTextDelta ? 1 : 0;
        }
        benchmark::DoNotOptimize(received);
    }
    // The rate counts the deltas sent, 100,000 per iteration, and not `received`.
    state.SetItemsProcessed(state.iterations() * deltas);
}
BENCHMARK(BM_TextDeltasThroughATurn)->Arg(100'000)->Unit(benchmark::kMillisecond);

/// 100 no-op calls through the runner, at most 8 at once: the scheduling overhead of a batch.
void BM_NoopToolBatch(benchmark::State& state) {
    // The runner and the context get the same registry, so the name "Noop" leads to the same tool
    // through either.
    auto registry = std::make_shared<ToolRegistry>();
    registry->registerTool(std::make_shared<NoopTool>());
    const ToolExecutionContext context(
        Platform::Foundation::URL::fileURL("/tmp", true), "bench", benchModel, std::make_shared<ToolSessionState>(), {},
        nullptr, std::make_shared<InterruptionSignal>(), registry, nullptr,
        std::make_shared<const ToolConcurrencyConfig>(ToolConcurrencyConfig::defaultConfig()));
    std::vector<ToolUseBlock> calls;
    // The ids run from t0 to t99, so each call can be told from the others though all have the
    // same name and empty input. The list is built once, outside the timing.
    for (int i = 0; i < 100; ++i) {
        calls.push_back(ToolUseBlock{"t" + std::to_string(i), {}, "Noop"});
    }
    for (auto _ : state) {
        // The pool is new as well, so each batch starts with none of its 8 places taken by an
        // earlier one.
        const ToolBatchRunner runner(registry, std::make_shared<AllowAll>(), context, false, {},
                                     ToolResultOffloader(10'000'000, 2000), ToolCallPool(8, {}));
        // No one reads this stream; it is held until the end of the iteration so that the
        // continuation handed to the runner keeps its other end.
        auto [stream, continuation] = QueryEngine::EventStream::makeStream();
        benchmark::DoNotOptimize(runner.run(calls, continuation));
        continuation.finish();
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_NoopToolBatch)->Unit(benchmark::kMillisecond);

} // namespace
