// The telemetry collector consuming 100,000 mixed span snapshots on one thread, and 100,000 records formatted as
// log lines.
#include <RuvoHarnessAdapter/Telemetry/HarnessTelemetryCollector.hpp>
#include <RuvoHarnessAdapter/Telemetry/LoggingAgentTelemetryReporter.hpp>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace RuvoHarnessAdapter;
using namespace RuvoDomain;
using Platform::Foundation::Date;
using Record = AgentTelemetryRecord;

// Takes each record by value and drops it, so the collector's work of building and handing over a
// record is measured without any cost of output.
class DiscardingReporter final : public AgentTelemetryReporting {
public:
    void report(AgentTelemetryRecord record) noexcept override { benchmark::DoNotOptimize(record); }
};

// Every span carries this one conversation id, so the whole input belongs to a single chat.
const std::string chat = "7E57C4A7-0000-4000-8000-000000000001";

// Builds groups of four spans: an attempt, the message it belongs to, a tool call under the same
// message, and a turn. Within a group the spans are ordered by their end, Date(2), Date(3),
// Date(4) and Date(5), so the attempt comes before its parent. The turn is nobody's parent here;
// only the conversation id ties it to the other three.
std::vector<HarnessSpanSnapshot> mixedSnapshots() {
    std::vector<HarnessSpanSnapshot> spans;
    spans.reserve(100'000);
    // The size is checked once per group. Since 100,000 divides by four, the loop stops exactly
    // there after 25,000 groups, with ids 0 to 24,999; a total that four does not divide would be
    // overshot.
    for (int i = 0; spans.size() < 100'000; ++i) {
        const auto id = std::to_string(i);
        const std::map<std::string, std::string> conversation{{"gen_ai.conversation.id", chat}};
        spans.push_back({"api.stream_attempt",
                         "a" + id,
                         "m" + id,
                         Date(1),
                         Date(2),
                         false,
                         {{"http.status_code", 529}},
                         conversation});
        spans.push_back({"api.stream_message",
                         "m" + id,
                         std::nullopt,
                         Date(1),
                         Date(3),
                         false,
                         {{"gen_ai.usage.input_tokens", 1500}, {"gen_ai.usage.output_tokens", 200}},
                         {{"gen_ai.conversation.id", chat}, {"gen_ai.request.model", "model-x"}}});
        spans.push_back({"execute_tool mcp_sparrowick_scan_junk",
                         "t" + id,
                         "m" + id,
                         Date(3),
                         Date(4),
                         false,
                         {{"tool.input_size_bytes", 17}},
                         {{"gen_ai.conversation.id", chat},
                          {"gen_ai.tool.name", "mcp_sparrowick_scan_junk"},
                          {"gen_ai.tool.call.id", "call-" + id}}});
        spans.push_back({"query.turn", "q" + id, std::nullopt, Date(0), Date(5), false, {}, conversation});
    }
    return spans;
}

void BM_ConsumeHundredThousandSnapshots(benchmark::State& state) {
    const auto spans = mixedSnapshots();
    // One collector lives through all iterations, so from the second iteration on it meets span
    // ids it has already consumed. Its clock stands at Date(10), later than any date in the spans,
    // and the tool spans' names begin with the prefix given here.
    HarnessTelemetryCollector collector(std::make_shared<DiscardingReporter>(), {"mcp_sparrowick_", {"Skill"}},
                                        [] { return Date(10); });
    for (auto _ : state) {
        // The spans were built before the loop and are read by reference, so making their strings
        // and maps is not timed here.
        for (const auto& span : spans) {
            collector.consume(span);
        }
    }
}
BENCHMARK(BM_ConsumeHundredThousandSnapshots)->Unit(benchmark::kMillisecond);

void BM_FormatHundredThousandRecords(benchmark::State& state) {
    const Record::Scope scope{TelemetrySessionID(Platform::Foundation::UUID::random()),
                              Record::TurnID(Platform::Foundation::UUID::random())};
    // One record of each of four kinds, all in the same scope. The tokens of the tool call are
    // dereferenced at once, so their literals must be ones that TelemetryToken::make accepts.
    const std::vector<Record> records = {
        Record::Turn{scope, Date(0), 12.48, TurnOutcome::completed, std::nullopt, 1.93, 2, 1, std::nullopt,
                     std::nullopt, 0, 37, 412, 18230, 200000, std::nullopt},
        Record::ModelCall{scope, Date(0), 3.1, false, std::nullopt, TelemetryToken::make("end_turn"), 15800, 230, 14000,
                          1200, 2, 529, false},
        Record::ToolCall{scope,
                         Date(0),
                         0.02,
                         TelemetryToolName::other(),
                         ToolCallOutcome::success,
                         17,
                         std::nullopt,
                         std::nullopt,
                         {*TelemetryToken::make("path"), *TelemetryToken::make("kind")},
                         false},
        Record::Compaction{scope, Date(0), 0.01, CompactionMethod::prune, 150000, 92000},
    };
    for (auto _ : state) {
        for (int i = 0; i < 100'000; ++i) {
            // The index cycles through the four records, so each kind is formatted 25,000 times
            // per iteration.
            benchmark::DoNotOptimize(agentTelemetryLine(records[i % records.size()]));
        }
    }
}
BENCHMARK(BM_FormatHundredThousandRecords)->Unit(benchmark::kMillisecond);

} // namespace
