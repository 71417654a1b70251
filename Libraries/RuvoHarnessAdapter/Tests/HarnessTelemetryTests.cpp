/*
 * Checks how finished tracing spans and direct calls from the adapter become telemetry records.
 * Spans enter through consume(), are matched to an open turn by their conversation identifier, and
 * are either reported at once or held until a counterpart or the end of the turn arrives. A
 * recording reporter collects the results, which the tests compare as whole records, including
 * their order. Later tests cover the step before that, where a tracing span is reduced to a
 * snapshot, then the global installation, and finally concurrent use.
 */
#include "TelemetryTestSupport.hpp"

#include <RuvoHarnessAdapter/Telemetry/HarnessSpanProcessor.hpp>
#include <RuvoHarnessAdapter/Telemetry/HarnessTelemetryCollector.hpp>

#include <Platform/Concurrency/Task.hpp>
#include <Platform/Tracing/RecordingTracerProvider.hpp>
#include <Platform/Tracing/Span.hpp>
#include <Platform/Tracing/Tracer.hpp>
#include <Platform/Tracing/TracerProvider.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using namespace RuvoHarnessAdapter;
using namespace RuvoDomain;
using Platform::Foundation::Date;
using Platform::Foundation::UUID;
using Platform::Tracing::SpanStatus;
using RuvoHarnessAdapterTests::RecordingReporter;
using Record = AgentTelemetryRecord;
using Completion = HarnessTelemetryCollector::ToolCompletion;

// Used both as the conversation attribute of the spans and as the key of the direct calls. The two
// must be the same text, or the collector could not place a span in the turn that beginTurn
// opened.
const std::string chat = "7E57C4A7-0000-4000-8000-000000000001";
// Lies far from the start times given to the spans, which go up to 35, so a record that carries
// 1000 was timed by the collector's clock and not by a span.
const Date fixedNow(1000.0);

// The turn number must be a single digit. Eleven zeros stand before it in the last UUID group, so
// 1 gives the twelve characters needed, while 10 would give thirteen and leave nothing to
// dereference.
Record::Scope scope(int turn = 1) {
    return {TelemetrySessionID(*UUID::parse("5E5510A0-0000-4000-8000-000000000000")),
            Record::TurnID(*UUID::parse("70000000-0000-4000-8000-00000000000" + std::to_string(turn)))};
}

// Dereferences the result unchecked, so it is only for literals that make() accepts.
TelemetryToken token(std::string_view text) {
    return *TelemetryToken::make(text);
}

// The first part is the prefix that marks a tool as sparrowick and is cut from the reported name.
// The second lists the tools reported under their own name. A tool matching neither is reported as
// other().
HarnessTelemetryCollector::ToolVocabulary vocabulary() {
    return {"mcp_sparrowick_", {"Skill", "AskUser"}};
}

// The reporter must stay declared before the collector: members are initialized in declaration
// order, and the collector is built from the reporter.
struct Fixture {
    std::shared_ptr<RecordingReporter> reporter = std::make_shared<RecordingReporter>();
    std::shared_ptr<HarnessTelemetryCollector> collector =
        std::make_shared<HarnessTelemetryCollector>(reporter, vocabulary(), [] { return fixedNow; });
};

/// A span of `name` in the chat's conversation from `start` to `end` seconds.
HarnessSpanSnapshot span(std::string name, double start, double end, std::map<std::string, std::int64_t> integers = {},
                         std::map<std::string, std::string> texts = {}, std::string id = "00000000000000a1",
                         std::optional<std::string> parent = std::nullopt, bool failed = false) {
    // emplace leaves an existing key alone, so a conversation identifier passed in texts would win
    // over the default one.
    texts.emplace("gen_ai.conversation.id", chat);
    return HarnessSpanSnapshot{std::move(name), std::move(id), std::move(parent),   Date(start),
                               Date(end),       failed,        std::move(integers), std::move(texts)};
}

// Lasts 1.5 seconds from the given start. The span identifier is the same for each call, so two
// tool spans in a test differ by callID, which is what a completion is paired on.
HarnessSpanSnapshot toolSpan(std::string callID, double start = 10, bool failed = false) {
    return span("execute_tool mcp_sparrowick_scan_junk", start, start + 1.5,
                {{"tool.input_size_bytes", 17}, {"tool.output_size_bytes", 2048}},
                {{"gen_ai.tool.name", "mcp_sparrowick_scan_junk"}, {"gen_ai.tool.call.id", std::move(callID)}},
                "00000000000000b1", std::nullopt, failed);
}

// Holds details that a tool span lacks: the held outcome, a reason and a field name. Finding them
// in a record shows that the completion was merged into it.
const Completion heldCompletion{ToolCallOutcome::held, token("text_before_card"), {token("scan_id")}, true};

// The tests expect this record back unchanged and last, after whatever finishTurn still had to
// report for the turn.
Record::Turn turnRecord() {
    return Record::Turn{
        scope(), Date(5), 12.5, TurnOutcome::completed, std::nullopt, 1.0,         2, 1, std::nullopt, std::nullopt,
        0,       10,      20,   std::nullopt,           200000,       std::nullopt};
}

// Times and sizes come from the span, the outcome and its details from the completion. Whichever
// half arrives first is held without a report, and the second half releases one merged record.
// Both blocks therefore expect the same result.
TEST(HarnessTelemetryCollector, AToolSpanAndItsCompletionPairInEitherOrder) {
    const Record::ToolCall expected{scope(),
                                    Date(10),
                                    1.5,
                                    TelemetryToolName::sparrowick(token("scan_junk")),
                                    ToolCallOutcome::held,
                                    17,
                                    2048,
                                    token("text_before_card"),
                                    {token("scan_id")},
                                    true};
    {
        Fixture f;
        f.collector->beginTurn(chat, scope());
        f.collector->consume(toolSpan("call-1"));
        EXPECT_TRUE(f.reporter->records().empty());
        f.collector->recordToolCompletion(chat, "call-1", "mcp_sparrowick_scan_junk", heldCompletion);
        EXPECT_EQ(f.reporter->records(), std::vector<Record>{expected});
    }
    {
        Fixture f;
        f.collector->beginTurn(chat, scope());
        f.collector->recordToolCompletion(chat, "call-1", "mcp_sparrowick_scan_junk", heldCompletion);
        EXPECT_TRUE(f.reporter->records().empty());
        f.collector->consume(toolSpan("call-1"));
        EXPECT_EQ(f.reporter->records(), std::vector<Record>{expected});
    }
}

// A tool span is held only if a completion could still find it, which takes an open turn, a
// conversation and a call identifier. If one is missing, the record goes out immediately, and its
// outcome is taken from the span's failed flag alone.
TEST(HarnessTelemetryCollector, SpansThatCannotWaitAreReportedAtOnce) {
    Fixture f;
    // No open turn, no call identifier, no conversation.
    f.collector->consume(toolSpan("call-1", 10, true));
    f.collector->beginTurn(chat, scope());
    auto noCall = toolSpan("call-2");
    // The turn is open here, so the record keeps its scope. Only the key for pairing is gone.
    noCall.texts.erase("gen_ai.tool.call.id");
    f.collector->consume(noCall);
    auto noConversation = toolSpan("call-3");
    // Without a conversation the span cannot be tied to the open turn, so its scope is empty. The
    // missing tool name makes the tool other().
    noConversation.texts.erase("gen_ai.conversation.id");
    noConversation.texts.erase("gen_ai.tool.name");
    f.collector->consume(noConversation);
    const auto sparrowick = TelemetryToolName::sparrowick(token("scan_junk"));
    EXPECT_EQ(
        f.reporter->records(),
        (std::vector<Record>{
            Record::ToolCall{
                std::nullopt, Date(10), 1.5, sparrowick, ToolCallOutcome::failure, 17, 2048, std::nullopt, {}, false},
            Record::ToolCall{
                scope(), Date(10), 1.5, sparrowick, ToolCallOutcome::success, 17, 2048, std::nullopt, {}, false},
            Record::ToolCall{std::nullopt,
                             Date(10),
                             1.5,
                             TelemetryToolName::other(),
                             ToolCallOutcome::success,
                             17,
                             2048,
                             std::nullopt,
                             {},
                             false},
        }));
    // A completion without an open turn is dropped.
    f.collector->finishTurn(chat, turnRecord());
    (void)f.reporter->take();
    // The turn was closed above and its records taken, so an empty reporter shows that this
    // completion was neither reported nor attached to the old turn.
    f.collector->recordToolCompletion(chat, "call-9", "Skill", heldCompletion);
    EXPECT_TRUE(f.reporter->records().empty());
}

// Attempt spans are not reported themselves. They are counted under their parent span identifier
// until the message span with that identifier ends and takes the count, along with the last HTTP
// status seen.
TEST(HarnessTelemetryCollector, ModelCallsCountTheirAttempts) {
    Fixture f;
    f.collector->beginTurn(chat, scope());
    const auto attempt = [](std::optional<std::int64_t> status,
                            std::optional<std::string> parent = "00000000000000c1") {
        std::map<std::string, std::int64_t> integers;
        if (status) {
            integers.emplace("http.status_code", *status);
        }
        return span("api.stream_attempt", 1, 2, integers, {}, "00000000000000d1", std::move(parent));
    };
    // Three attempts name the parent c1, so the count is 3. The third has no status and does not
    // erase the 500 before it, which therefore stays the last failure status. The 503 has no
    // parent and counts for no request.
    f.collector->consume(attempt(529));
    f.collector->consume(attempt(500));
    f.collector->consume(attempt(std::nullopt));
    f.collector->consume(attempt(503, std::nullopt));
    f.collector->consume(span("api.stream_message", 1, 4.5,
                              {{"gen_ai.usage.input_tokens", 15800},
                               {"gen_ai.usage.output_tokens", 230},
                               {"gen_ai.usage.cache_read_input_tokens", 14000},
                               {"gen_ai.usage.cache_creation_input_tokens", 1200}},
                              {{"gen_ai.request.model", "claude x"}, {"gen_ai.response.finish_reasons", "end_turn"}},
                              "00000000000000c1"));
    // Ends one second before it starts, so the duration is reported as 0 rather than -1. With no
    // attempt span recorded the count is 1, and absent token counts become 0.
    f.collector->consume(span("api.stream_message", 5, 4, {}, {{"gen_ai.request.model", "vendor/model-1"}},
                              "00000000000000c2", std::nullopt, true));
    const auto records = f.reporter->records();
    ASSERT_EQ(records.size(), 2u);
    // The duration is 4.5 - 1 = 3.5 seconds. The model name "claude x" is not accepted, so the
    // field is empty while the rest of the record is kept.
    EXPECT_EQ(records[0], Record(Record::ModelCall{scope(), Date(1), 3.5, false, std::nullopt, token("end_turn"), 15800,
                                                   230, 14000, 1200, 3, 500, false}));
    EXPECT_EQ(records[1],
              Record(Record::ModelCall{scope(), Date(5), 0, true, TelemetryModelName::make("vendor/model-1"),
                                       std::nullopt, 0, 0, 0, 0, 1, std::nullopt, false}));
}

// The attempt counts are limited to 64 requests. A further request clears the whole map instead of
// evicting one entry, and requests that lost their count fall back to a single attempt without a
// failure status.
TEST(HarnessTelemetryCollector, AFullAttemptMapIsEmptiedForANewRequest) {
    Fixture f;
    const auto attempt = [&](const std::string& parent, std::optional<std::int64_t> status = std::nullopt) {
        std::map<std::string, std::int64_t> integers;
        if (status) {
            integers.emplace("http.status_code", *status);
        }
        f.collector->consume(span("api.stream_attempt", 1, 2, integers, {}, "a", parent));
    };
    // Ends the request with a message span and reads the count from its record. take() also
    // empties the reporter, so at(0) is the record of this request and not of an earlier one.
    const auto attemptsOf = [&](const std::string& request) {
        f.collector->consume(span("api.stream_message", 1, 2, {}, {}, request));
        const auto call = std::get<Record::ModelCall>(f.reporter->take().at(0).value());
        return std::pair(call.attempts, call.lastFailureStatus);
    };
    // Fills the map exactly to its limit with p0 to p63, one failed attempt each.
    for (int request = 0; request < 64; ++request) {
        attempt("p" + std::to_string(request), 529);
    }
    // A request already counted keeps the full map.
    attempt("p0");
    // Reporting p0 also removes its entry, leaving 63. That makes room for q as the 64th entry, so
    // the clearing happens at "fresh" and not already at q.
    EXPECT_EQ(attemptsOf("p0"), std::pair(std::int64_t{2}, std::optional<std::int64_t>(529)));
    attempt("q");
    attempt("q");
    // 64 entries and a new request: the map starts over.
    attempt("fresh");
    // q had two attempts before the map was cleared, so a count of 1 shows that they are gone. The
    // lost 529 of p1 shows the same for the older entries.
    EXPECT_EQ(attemptsOf("q"), std::pair(std::int64_t{1}, std::optional<std::int64_t>()));
    EXPECT_EQ(attemptsOf("p1"), std::pair(std::int64_t{1}, std::optional<std::int64_t>()));
    // The attempt that caused the clearing was itself counted afterwards, so this one makes two.
    attempt("fresh");
    EXPECT_EQ(attemptsOf("fresh"), std::pair(std::int64_t{2}, std::optional<std::int64_t>()));
}

// Prunes and crops are held while the turn is open, because a later span can replace or
// reinterpret them. A method is reported only if its token count went down.
TEST(HarnessTelemetryCollector, PrunesAndCropsAreReportedAtTurnEndWhenTheyShrank) {
    struct Case {
        std::string name;
        std::vector<HarnessSpanSnapshot> spans;
        std::vector<Record> expected;
    };
    const auto compact = [](std::int64_t before, std::int64_t after, double start = 20) {
        return span("compactor.compact", start, start + 0.25,
                    {{"compactor.original_tokens", before}, {"compactor.new_tokens", after}});
    };
    // An empty before leaves the original size out of the span, which is not the same as a size of
    // 0.
    const auto crop = [](std::optional<std::int64_t> before, std::int64_t after) {
        std::map<std::string, std::int64_t> integers{{"compactor.new_tokens", after}};
        if (before) {
            integers.emplace("compactor.original_tokens", *before);
        }
        return span("compactor.crop", 30, 30.5, integers);
    };
    // Only the last prune counts: of 150000 to 100000 and 120000 to 90000, the second is reported.
    // A crop belongs to that prune when both started from the same size, as with 120000 twice. A
    // crop from 90000 after a prune from 120000 is instead the start of a summary, and since no
    // summary is recorded, it leaves no record.
    const std::vector<Case> cases = {
        {"prune",
         {compact(150000, 100000, 19), compact(120000, 90000)},
         {Record::Compaction{scope(), Date(20), 0.25, CompactionMethod::prune, 120000, 90000}}},
        {"prune of equal size", {compact(120000, 120000)}, {}},
        {"crop after a prune",
         {compact(120000, 90000), crop(120000, 60000)},
         {Record::Compaction{scope(), Date(20), 0.25, CompactionMethod::prune, 120000, 90000},
          Record::Compaction{scope(), Date(30), 0.5, CompactionMethod::crop, 120000, 60000}}},
        {"crop without sizes after a prune without", {span("compactor.compact", 20, 21), crop(std::nullopt, 0)}, {}},
        {"crop of another size starts a summary",
         {compact(120000, 90000), crop(90000, 60000)},
         {Record::Compaction{scope(), Date(20), 0.25, CompactionMethod::prune, 120000, 90000}}},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.collector->beginTurn(chat, scope());
        for (const auto& s : c.spans) {
            f.collector->consume(s);
        }
        // Nothing may come out before the turn ends, even for the cases that report a compaction
        // later.
        EXPECT_TRUE(f.reporter->records().empty()) << c.name;
        f.collector->finishTurn(chat, turnRecord());
        // The case is const, so the expected list is copied before the closing turn record is
        // added to it.
        auto expected = c.expected;
        expected.emplace_back(turnRecord());
        EXPECT_EQ(f.reporter->records(), expected) << c.name;
    }
}

// A crop with no matching prune starts a summary. The next model call is taken as the one that
// writes it, and the compaction is timed from the start of the crop to the end of that call.
TEST(HarnessTelemetryCollector, ASummaryMarksTheNextModelCallAndTimesTheCompaction) {
    Fixture f;
    f.collector->beginTurn(chat, scope());
    f.collector->consume(span("compactor.crop", 30, 30.5, {{"compactor.original_tokens", 150000}}));
    f.collector->consume(span("api.stream_message", 31, 34, {}, {}, "m1"));
    f.collector->consume(span("api.stream_message", 35, 36, {}, {}, "m2"));
    // The crop starts at 30 and the first call ends at 34, which gives 4 seconds. The second call
    // ends at 36 and must neither be marked nor lengthen the compaction.
    f.collector->recordSummaryCompaction(chat, 150000, 20000);
    const auto records = f.reporter->take();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_TRUE(std::get<Record::ModelCall>(records[0].value()).summarizes);
    EXPECT_FALSE(std::get<Record::ModelCall>(records[1].value()).summarizes);
    EXPECT_EQ(records[2], Record(Record::Compaction{scope(), Date(30), 4, CompactionMethod::summarize, 150000, 20000}));

    // Without a summary in progress or an open turn the record still comes, timed now.
    f.collector->recordSummaryCompaction(chat, 9, 3);
    f.collector->recordSummaryCompaction("another chat", 8, 2);
    EXPECT_EQ(f.reporter->take(), (std::vector<Record>{
                                      Record::Compaction{scope(), fixedNow, 0, CompactionMethod::summarize, 9, 3},
                                      Record::Compaction{std::nullopt, fixedNow, 0, CompactionMethod::summarize, 8, 2},
                                  }));
}

// What found no counterpart is still reported when the turn ends, with the turn record last.
TEST(HarnessTelemetryCollector, TurnEndReportsWhatIsLeftInOrderThenTheTurn) {
    Fixture f;
    f.collector->beginTurn(chat, scope());
    // The later span is consumed first, so the expected order of 11 before 12 shows sorting by
    // start time and not by arrival.
    f.collector->consume(toolSpan("late", 12));
    f.collector->consume(toolSpan("early", 11));
    // This completion has no span, so its record takes the clock's time, a duration of 0 and no
    // sizes. Its tool name can come only from the call itself.
    f.collector->recordToolCompletion(chat, "orphan", "Skill", heldCompletion);
    // Begins a summary that no call completes. It must add nothing to the records of the turn.
    f.collector->consume(span("compactor.crop", 30, 30.5, {{"compactor.original_tokens", 1}}));
    f.collector->finishTurn(chat, turnRecord());
    const auto sparrowick = TelemetryToolName::sparrowick(token("scan_junk"));
    EXPECT_EQ(f.reporter->take(),
              (std::vector<Record>{
                  Record::ToolCall{
                      scope(), Date(11), 1.5, sparrowick, ToolCallOutcome::success, 17, 2048, std::nullopt, {}, false},
                  Record::ToolCall{
                      scope(), Date(12), 1.5, sparrowick, ToolCallOutcome::success, 17, 2048, std::nullopt, {}, false},
                  Record::ToolCall{scope(),
                                   fixedNow,
                                   0,
                                   TelemetryToolName::own(token("Skill")),
                                   ToolCallOutcome::held,
                                   std::nullopt,
                                   std::nullopt,
                                   token("text_before_card"),
                                   {token("scan_id")},
                                   true},
                  turnRecord(),
              }));
    // The turn is closed: a second finish reports the turn record alone.
    f.collector->finishTurn(chat, turnRecord());
    EXPECT_EQ(f.reporter->take(), std::vector<Record>{turnRecord()});

    // A second beginTurn drops what the first held.
    f.collector->beginTurn(chat, scope(1));
    // Held under turn 1. If the next beginTurn kept it, finishTurn would report it ahead of the
    // turn record.
    f.collector->consume(toolSpan("dropped"));
    f.collector->beginTurn(chat, scope(2));
    f.collector->finishTurn(chat, turnRecord());
    EXPECT_EQ(f.reporter->take(), std::vector<Record>{turnRecord()});
}

// The prefix is tested as a whole: "mcp_other_tool" shares its first four characters but is still
// other().
TEST(HarnessTelemetryCollector, ToolNamesAreClassifiedByTheVocabulary) {
    const struct {
        std::string name;
        TelemetryToolName expected;
    } cases[] = {
        {"mcp_sparrowick_clean_up", TelemetryToolName::sparrowick(token("clean_up"))},
        {"AskUser", TelemetryToolName::own(token("AskUser"))},
        {"Bash", TelemetryToolName::other()},
        {"mcp_other_tool", TelemetryToolName::other()},
    };
    for (const auto& c : cases) {
        Fixture f;
        auto s = toolSpan("x");
        s.texts["gen_ai.tool.name"] = c.name;
        // Without a call identifier the span is reported at once, so no turn or completion is
        // needed to read the classified name.
        s.texts.erase("gen_ai.tool.call.id");
        f.collector->consume(s);
        EXPECT_EQ(std::get<Record::ToolCall>(f.reporter->records().at(0).value()).tool, c.expected) << c.name;
    }
}

/// Keeps the snapshots of the spans its provider ends.
class Capturing final : public Platform::Tracing::SpanProcessor {
public:
    bool isStartRequired() const override { return false; }
    bool isEndRequired() const override { return true; }
    void onStart(const Platform::Tracing::SpanData&) override {}
    // Converts the span right here, since only the snapshot is kept and not the span data passed
    // in.
    void onEnd(const Platform::Tracing::SpanData& data) override { snapshots.push_back(HarnessSpanSnapshot::of(data)); }
    void shutdown() override {}
    void forceFlush() override {}
    std::vector<HarnessSpanSnapshot> snapshots;
};

// An attribute survives only if its key is listed and its value has the type expected for that
// key. The root carries a status code as text and a token count as a boolean, and the child a tool
// name as a number; all three are dropped. The call arguments are dropped as well, because their
// key is not listed.
TEST(HarnessSpanSnapshot, KeepsOnlyTheListedKeysOfTheirType) {
    const auto capturing = std::make_shared<Capturing>();
    Platform::Tracing::RecordingTracerProvider provider(capturing);
    const auto tracer = provider.tracer("harness", "1");
    const auto root = tracer->spanBuilder("execute_tool Read")
                          .setAttribute("gen_ai.tool.name", "Read")
                          .setAttribute("http.status_code", "500")
                          .setAttribute("tool.input_size_bytes", std::int64_t{17})
                          .setAttribute("gen_ai.tool.call.arguments", R"({"path":"/etc"})")
                          .setAttribute("gen_ai.operation.name", "execute_tool")
                          .setAttribute("compactor.new_tokens", true)
                          .startSpan();
    const auto child = tracer->spanBuilder("api.stream_attempt")
                           .setParent(*root)
                           .setAttribute("gen_ai.tool.name", std::int64_t{4})
                           .setAttribute("http.status_code", std::int64_t{529})
                           .startSpan();
    child->setStatus(SpanStatus::error("overloaded"));
    // The child ends before the root, so it becomes snapshot 0 and the root snapshot 1. The
    // indexes below rely on this order.
    child->end();
    root->setStatus(SpanStatus::ok());
    root->end();
    // A span whose status was never set must count as not failed, just like one set to ok.
    const auto unset = tracer->spanBuilder("query.turn").startSpan();
    unset->end();

    ASSERT_EQ(capturing->snapshots.size(), 3u);
    const auto& attempt = capturing->snapshots[0];
    const auto& tool = capturing->snapshots[1];
    EXPECT_TRUE(attempt.failed);
    // The parent identifier must have the same form as the span identifier, because attempts are
    // matched to their request by comparing the two as text.
    EXPECT_EQ(attempt.parentSpanID, tool.spanID);
    EXPECT_EQ(attempt.integers, (std::map<std::string, std::int64_t>{{"http.status_code", 529}}));
    EXPECT_TRUE(attempt.texts.empty());
    EXPECT_FALSE(tool.failed);
    EXPECT_EQ(tool.parentSpanID, std::nullopt);
    EXPECT_EQ(tool.name, "execute_tool Read");
    EXPECT_EQ(tool.spanID.size(), 16u);
    EXPECT_EQ(tool.spanID.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(tool.integers, (std::map<std::string, std::int64_t>{{"tool.input_size_bytes", 17}}));
    EXPECT_EQ(tool.texts, (std::map<std::string, std::string>{{"gen_ai.tool.name", "Read"}}));
    EXPECT_LE(tool.startedAt, tool.endedAt);
    EXPECT_FALSE(capturing->snapshots[2].failed);
}

// These spans carry neither a conversation nor a call identifier, so the collector reports them at
// once and the test needs no turn.
TEST(HarnessTelemetry, InstalledSpansReachTheCollectorOnlyAfterInstallation) {
    Fixture f;
    // The provider is global to the process. Resetting it first keeps one left by another test
    // from receiving the early span.
    Platform::Tracing::TracerProvider::registerGlobal(nullptr);
    const auto before = Platform::Tracing::TracerProvider::global()->tracer("harness", "1");
    before->spanBuilder("execute_tool Read").setAttribute("gen_ai.tool.name", "Read").startSpan()->end();
    HarnessTelemetry::install(f.collector);
    // The tracer is fetched again after installation. The single record expected below belongs to
    // the span of this tracer.
    const auto tracer = Platform::Tracing::TracerProvider::global()->tracer("harness", "1");
    const auto tool = tracer->spanBuilder("execute_tool Read")
                          .setAttribute("gen_ai.tool.name", "Read")
                          .setAttribute("tool.output_size_bytes", std::int64_t{3})
                          .startSpan();
    tool->setStatus(SpanStatus::error("no such file"));
    tool->end();
    // Detaches the collector again, so spans of later tests do not reach this fixture.
    Platform::Tracing::TracerProvider::registerGlobal(nullptr);
    const auto records = f.reporter->records();
    ASSERT_EQ(records.size(), 1u);
    const auto& call = std::get<Record::ToolCall>(records[0].value());
    EXPECT_EQ(call.outcome, ToolCallOutcome::failure);
    EXPECT_EQ(call.resultBytes, 3);
    EXPECT_EQ(call.inputBytes, std::nullopt);
    EXPECT_EQ(call.tool, TelemetryToolName::other());
}

// Which spans meet an open turn depends on timing, so the tool and model records are not compared.
// What holds in every interleaving is one turn record for each finishTurn.
TEST(HarnessTelemetryCollector, ConcurrentSpansAndTurnsStayConsistent) {
    Fixture f;
    std::atomic<int> reentered = 0;
    // A reporter that calls back into the collector must not deadlock: it never runs under the lock.
    f.reporter->during = [&](const Record& record) {
        // Reacts to turn records only. The nested call reports a compaction, so answering that
        // kind as well would recurse without end.
        if (record.kind() == Record::Case::turn) {
            f.collector->recordSummaryCompaction("elsewhere", 2, 1);
            ++reentered;
        }
    };
    std::vector<Platform::Concurrency::Task<void>> threads;
    for (int thread = 0; thread < 8; ++thread) {
        threads.emplace_back([&, thread] {
            for (int i = 0; i < 200; ++i) {
                // Joins thread and step, as in "3-17", so that no two workers share a call or
                // request identifier.
                const auto id = std::to_string(thread) + "-" + std::to_string(i);
                f.collector->consume(toolSpan(id));
                f.collector->recordToolCompletion(chat, id, "Skill", heldCompletion);
                f.collector->consume(span("api.stream_attempt", 1, 2, {}, {}, "a", id));
                f.collector->consume(span("api.stream_message", 1, 2, {}, {}, id));
            }
        });
    }
    // Opens and closes turns while the workers run, so spans and completions arrive before, during
    // and after a turn.
    for (int turn = 0; turn < 50; ++turn) {
        f.collector->beginTurn(chat, scope());
        f.collector->finishTurn(chat, turnRecord());
    }
    // The workers use the fixture by reference and must have finished before it is destroyed.
    for (auto& thread : threads) {
        thread.value();
    }
    EXPECT_EQ(reentered, 50);
}

} // namespace
