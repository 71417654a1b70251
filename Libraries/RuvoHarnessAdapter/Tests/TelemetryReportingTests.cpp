/*
 * Checks how agent telemetry is measured, formatted and logged. A turn measure collects messages,
 * text and tool calls while a turn runs and yields the turn record and the tool completions; a
 * formatter turns each kind of record into one log line; a reporter writes that line under the
 * right turn. Separate tests cover the reporter that writes error entries to a log sink. Time
 * comes from a clock the test moves by hand, so durations are exact.
 */
#include "AdapterTestSupport.hpp"

#include <RuvoHarnessAdapter/Telemetry/LoggingAgentTelemetryReporter.hpp>
#include <RuvoHarnessAdapter/Telemetry/RuvoNFRReporter.hpp>
#include <RuvoHarnessAdapter/Telemetry/TurnMeasure.hpp>

#include <RuvoHarness/Model/SharedJSONCoders.hpp>
#include <RuvoHarness/Model/TextBlock.hpp>
#include <RuvoHarness/Model/TurnSealBlock.hpp>
#include <RuvoLoggingCore/LogContext.hpp>

#include <Platform/OSLog/LogEntry.hpp>
#include <Platform/OSLog/LogSink.hpp>

#include <gtest/gtest.h>

#include <mutex>

namespace {

using namespace RuvoHarnessAdapter;
using namespace RuvoDomain;
using Platform::Foundation::Date;
using Platform::Foundation::UUID;
using RuvoHarness::ConversationMessage;
using RuvoHarness::JSONValue;
using RuvoHarness::ToolResultBlock;
using RuvoHarness::TurnSealBlock;
using Record = AgentTelemetryRecord;

// Unwraps without a check, so the text must be a valid token; a space or an exclamation mark, for
// instance, makes it invalid.
TelemetryToken token(std::string_view text) {
    return *TelemetryToken::make(text);
}

// Must stay above the scope below, which copies it: objects in one source file are initialised in
// the order they are defined.
const UUID turnUUID = *UUID::parse("70000000-0000-4000-8000-000000000001");
const Record::Scope scope{TelemetrySessionID(*UUID::parse("5E5510A0-0000-4000-8000-000000000000")),
                          Record::TurnID(turnUUID)};

// The arguments are positional, and the fixed ones reappear in the first expected line below:
// duration 12.48, first text after 1.93, 2 model calls, 1 tool call, index 0, 37 prompt and 412
// reply characters. Only the two context numbers vary.
Record::Turn turn(std::optional<std::int64_t> contextTokens, std::optional<std::int64_t> contextWindow) {
    return Record::Turn{scope,       Date(0), 12.48, TurnOutcome::completed, std::nullopt,
                        1.93,        2,       1,     std::nullopt,           ChatRequestSource::typed,
                        0,           37,      412,   contextTokens,          contextWindow,
                        std::nullopt};
}

TEST(AgentTelemetryLines, EveryRecordCaseWritesItsLine) {
    // Absent values and an empty argument list print as "-", and the two context sides are
    // independent, as in "-/200000". Durations get two decimals, so a wait of 4.255 gives "4.25s".
    // Counts are not clamped: -3 model calls stay -3. Some written names differ from the
    // enumerators: stepLimit becomes max_turns and tokenLimit becomes max_tokens. A down rating
    // prints its reason even when there is none, while up and cleared have no reason field. Ids,
    // dates and the request source do not appear in the line.
    const struct {
        Record record;
        std::string line;
    } cases[] = {
        {turn(18230, 200000),
         "turn index=0 outcome=completed error=- duration=12.48s first_text=1.93s model_calls=2 tool_calls=1 "
         "workflow=- prompt_chars=37 reply_chars=412 context=18230/200000 prompt_version=-"},
        {Record::Turn{scope, Date(0), 0, TurnOutcome::stepLimit, TurnErrorClass::rateLimit, std::nullopt, -3, 0,
                      token("guided-cleanup"), std::nullopt, 4, 0, 0, std::nullopt, 200000, token("e3b0c44298fc")},
         "turn index=4 outcome=max_turns error=rate_limit duration=0.00s first_text=- model_calls=-3 tool_calls=0 "
         "workflow=guided-cleanup prompt_chars=0 reply_chars=0 context=-/200000 prompt_version=e3b0c44298fc"},
        {Record::Turn{scope, Date(0), 1, TurnOutcome::tokenLimit, std::nullopt, std::nullopt, 0, 0, std::nullopt,
                      std::nullopt, 0, 0, 0, std::nullopt, std::nullopt, std::nullopt},
         "turn index=0 outcome=max_tokens error=- duration=1.00s first_text=- model_calls=0 tool_calls=0 workflow=- "
         "prompt_chars=0 reply_chars=0 context=-/- prompt_version=-"},
        {Record::ModelCall{std::nullopt, Date(0), 3.1, false, std::nullopt, token("end_turn"), 15800, 230, 14000, 1200,
                           2, 529, false},
         "model_call model=- finish=end_turn failed=false duration=3.10s attempts=2 http_status=529 tokens_in=15800 "
         "tokens_out=230 cache_read=14000 cache_write=1200 summarizes=false"},
        {Record::ToolCall{std::nullopt,
                          Date(0),
                          0.02,
                          TelemetryToolName::other(),
                          ToolCallOutcome::success,
                          17,
                          std::nullopt,
                          std::nullopt,
                          {},
                          false},
         "tool_call tool=other outcome=success reason=- duration=0.02s input_bytes=17 result_bytes=- arguments=- "
         "repeats_previous=false"},
        {Record::ToolCall{scope,
                          Date(0),
                          1.5,
                          TelemetryToolName::sparrowick(token("scan_junk")),
                          ToolCallOutcome::held,
                          std::nullopt,
                          2048,
                          token("text_before_card"),
                          {token("path"), token("kind")},
                          true},
         "tool_call tool=sparrowick:scan_junk outcome=held reason=text_before_card duration=1.50s input_bytes=- "
         "result_bytes=2048 arguments=path,kind repeats_previous=true"},
        {Record::ToolCall{scope,
                          Date(0),
                          0,
                          TelemetryToolName::own(token("AskUser")),
                          ToolCallOutcome::interrupted,
                          std::nullopt,
                          std::nullopt,
                          std::nullopt,
                          {},
                          false},
         "tool_call tool=AskUser outcome=interrupted reason=- duration=0.00s input_bytes=- result_bytes=- "
         "arguments=- repeats_previous=false"},
        {Record::Compaction{std::nullopt, Date(0), 0.01, CompactionMethod::prune, 150000, 92000},
         "compaction method=prune tokens=150000->92000 duration=0.01s"},
        {Record::CardAnswered{Record::TurnID(turnUUID), Date(0), ConfirmationCard::Kind::fullDiskAccess,
                              CardAnswer::declined, 4.255},
         "card_answered card=fullDiskAccess answer=declined wait=4.25s"},
        {Record::CleanFinished{Record::TurnID(turnUUID), Date(0), CleanResult::partlyCleaned, CleanModule::heapView,
                               2.5, 5000000000, 3, true},
         "clean_finished result=partly_cleaned module=heap_view duration=2.50s freed_bytes=5000000000 failed_rows=3 "
         "retry=true"},
        {Record::ReplyRated{std::nullopt, Record::TurnID(turnUUID), Date(0), ReplyFeedback::down(std::nullopt)},
         "reply_rated feedback=down reason=-"},
        {Record::ReplyRated{std::nullopt, Record::TurnID(turnUUID), Date(0),
                            ReplyFeedback::down(ReplyFeedbackReason::wrongItems)},
         "reply_rated feedback=down reason=wrong_items"},
        {Record::ReplyRated{std::nullopt, Record::TurnID(turnUUID), Date(0), ReplyFeedback::up()},
         "reply_rated feedback=up"},
        {Record::ReplyRated{std::nullopt, Record::TurnID(turnUUID), Date(0), ReplyFeedback::cleared()},
         "reply_rated feedback=cleared"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(agentTelemetryLine(c.record), c.line);
    }
}

// Reports the same compaction three ways: without a scope, with one, and without one while the
// caller has its own turn set. The turn prefix comes from the record's scope when it has one, and
// otherwise from whatever turn the caller is already in.
TEST(AgentTelemetryLines, TheReporterLogsUnderTheRecordsTurnOnly) {
    const auto recorder = RuvoHarnessAdapterTests::LogRecorder::install();
    LoggingAgentTelemetryReporter reporter;
    const Record::Compaction unscoped{std::nullopt, Date(0), 0, CompactionMethod::crop, 2, 1};
    auto scoped = unscoped;
    scoped.scope = scope;
    reporter.report(unscoped);
    reporter.report(scoped);
    // A record without a scope must leave the caller's turn in place rather than clear it, so this
    // line carries the CALLER prefix.
    RuvoLoggingCore::LogContext::turnLocal().withValue("CALLER", [&] { reporter.report(unscoped); });
    const std::string line = "compaction method=crop tokens=2->1 duration=0.00s";
    const std::string system = "RuvoHarnessAdapter.AgentTelemetry";
    const auto lines = recorder->lines();
    // Stops the test here on a wrong count, because the checks below index into the list.
    ASSERT_EQ(lines.size(), 3u);
    // Compares just the ending, so the test does not depend on what stands before it in the system
    // name.
    EXPECT_TRUE(lines[0].system.ends_with(system)) << lines[0].system;
    EXPECT_EQ(lines[0].level, RuvoLoggingCore::LogLevel::info);
    EXPECT_EQ(lines[0].message, line);
    EXPECT_EQ(lines[1].message, "[turn " + turnUUID.uuidString() + "] " + line);
    EXPECT_EQ(lines[2].message, "[turn CALLER] " + line);
}

// Keeps each entry as one "subsystem|category|message" string with its type at the same index of a
// second list. Both lists are filled under one lock but read without it, so a test must read them
// after the reporting call has returned.
class RecordingSink final : public Platform::OSLog::LogSink {
public:
    explicit RecordingSink(bool errorsEnabled) : errorsEnabled_(errorsEnabled) {}
    // Only the error type can be switched off; the other types count as enabled whatever the flag
    // says.
    bool isEnabled(std::string_view, std::string_view, Platform::OSLog::LogType type) const override {
        return type != Platform::OSLog::LogType::error || errorsEnabled_;
    }
    void write(const Platform::OSLog::LogEntry& entry) override {
        const std::lock_guard lock(mutex_);
        // Converted to owned strings so that the recorded text does not depend on the entry after
        // this call returns.
        entries.push_back(std::string(entry.subsystem) + "|" + std::string(entry.category) + "|" +
                          std::string(entry.message));
        types.push_back(entry.type);
    }
    std::vector<std::string> entries;
    std::vector<Platform::OSLog::LogType> types;

private:
    std::mutex mutex_;
    bool errorsEnabled_;
};

// The message holds a user path to show that it reaches the sink in full. With errors disabled in
// the sink, the same kind of report must leave no entry at all.
TEST(RuvoNFRReporter, WritesOneUnredactedErrorEntryWhenErrorsAreKept) {
    const auto sink = std::make_shared<RecordingSink>(true);
    RuvoNFRReporter("com.example.host", "nfr", sink).report("chat_latency", "first text after 9.2 s for /Users/x");
    EXPECT_EQ(sink->entries,
              std::vector<std::string>{"com.example.host|nfr|[NFR] chat_latency: first text after 9.2 s for /Users/x"});
    EXPECT_EQ(sink->types, std::vector<Platform::OSLog::LogType>{Platform::OSLog::LogType::error});

    const auto silent = std::make_shared<RecordingSink>(false);
    RuvoNFRReporter("com.example.host", "nfr", silent).report("chat_latency", "slow");
    EXPECT_TRUE(silent->entries.empty());
}

/// A wall clock moved by the test.
struct Clock {
    // Held through a shared pointer so that functions handed out earlier see later changes. The
    // start at 100 rather than 0 makes a record that mixes up elapsed and absolute time fail.
    std::shared_ptr<double> seconds = std::make_shared<double>(100);
    TurnMeasure::Now now() const {
        // Captures the pointer, not the clock object, so the function stays valid if it outlives
        // the clock, and it reads the time afresh on each call.
        return [seconds = seconds] { return Date(*seconds); };
    }
};

ConversationMessage contentMessage(std::vector<RuvoHarness::ContentBlock> content) {
    return ConversationMessage(ConversationMessage::Role::assistant, std::move(content));
}

// The kind is plain text, so a test can also pass one that has no error class of its own.
TurnSealBlock failedSeal(std::string kind) {
    TurnSealBlock seal = TurnSealBlock::failed(std::move(kind), "detail");
    return seal;
}

// The text must be a JSON object, as the result is unwrapped without a check. The returned copy is
// made before the temporary decoded value is destroyed.
JSONValue::Object object(std::string_view text) {
    return *RuvoHarness::defaultJSONDecoder().decode<JSONValue>(text).ifObject();
}

// Plays messages into a fresh measure and checks three results: how the turn ended, which error
// class it keeps, and how many model calls it counted.
TEST(TurnMeasure, TalliesTheTurnAndItsEnding) {
    using Step = std::function<void(TurnMeasure&, Clock&)>;
    struct Case {
        std::string name;
        std::vector<Step> steps;
        TurnOutcome outcome;
        std::optional<TurnErrorClass> errorClass;
        std::int64_t modelCalls;
    };
    // Captures the content by value, because the step runs later, when its case is played.
    const auto note = [](std::vector<RuvoHarness::ContentBlock> content) -> Step {
        return [content](TurnMeasure& measure, Clock&) { measure.noteMessage(contentMessage(content)); };
    };
    const RuvoHarness::TextBlock text{"Done."};
    // A message counts as a model call unless it holds nothing but seals, so an empty message
    // counts 1 and a lone seal 0. A user stop and a time limit both survive a later failure, while
    // a token limit replaces an earlier failure but keeps its error class. For example, text with
    // a "network" seal followed by a "max_tokens" seal gives tokenLimit, class network and 1 call.
    // Within one message the last seal decides, and an unknown kind becomes a failure of class
    // other.
    const std::vector<Case> cases = {
        {"plain reply", {note({text})}, TurnOutcome::completed, std::nullopt, 1},
        {"empty message counts", {note({})}, TurnOutcome::completed, std::nullopt, 1},
        {"a cancelled seal alone",
         {note({TurnSealBlock::cancelled(false)})},
         TurnOutcome::stoppedByUser,
         std::nullopt,
         0},
        {"rate limit after a stop",
         {note({TurnSealBlock::cancelled(true)}), note({failedSeal("rate_limit")})},
         TurnOutcome::stoppedByUser,
         std::nullopt,
         0},
        {"max tokens after a failure",
         {note({text, failedSeal("network")}), note({failedSeal("max_tokens")})},
         TurnOutcome::tokenLimit,
         TurnErrorClass::network,
         1},
        {"only the last seal counts",
         {note({failedSeal("max_turns"), TurnSealBlock::cancelled(false)})},
         TurnOutcome::stoppedByUser,
         std::nullopt,
         0},
        {"step limit", {note({failedSeal("max_turns")})}, TurnOutcome::stepLimit, std::nullopt, 0},
        {"time limit", {note({failedSeal("time_limit")})}, TurnOutcome::timeLimit, std::nullopt, 0},
        {"token budget", {note({failedSeal("token_budget")})}, TurnOutcome::tokenBudget, std::nullopt, 0},
        {"unknown kind", {note({failedSeal("mystery")})}, TurnOutcome::failed, TurnErrorClass::other, 0},
        {"known kind",
         {note({failedSeal("permission_denied")})},
         TurnOutcome::failed,
         TurnErrorClass::permissionDenied,
         0},
        {"failure does not replace a limit",
         {note({failedSeal("time_limit")}), note({failedSeal("network")})},
         TurnOutcome::timeLimit,
         std::nullopt,
         0},
    };
    for (const auto& c : cases) {
        // A new clock and measure for each case, since outcome, error class and counts build up
        // from one message to the next.
        Clock clock;
        TurnMeasure measure("Clean my Mac", std::nullopt, std::nullopt, clock.now());
        for (const auto& step : c.steps) {
            step(measure, clock);
        }
        EXPECT_EQ(measure.outcome, c.outcome) << c.name;
        EXPECT_EQ(measure.errorClass, c.errorClass) << c.name;
        EXPECT_EQ(measure.modelCalls, c.modelCalls) << c.name;
    }
}

TEST(TurnMeasure, CountsCharactersAndTimesTheFirstText) {
    Clock clock;
    // Length is counted in characters as a reader sees them, not in bytes or code points: e with a
    // combining accent, t, é, a space, and a thumb with its skin tone make 5.
    TurnMeasure measure("e\xCC\x81t\xC3\xA9 👍🏽", "guided-cleanup", ChatRequestSource::tip, clock.now());
    EXPECT_EQ(measure.promptLength, 5);
    EXPECT_EQ(measure.workflow, token("guided-cleanup"));
    *clock.seconds = 101;
    // Empty text must not count as the first text, or the measured wait would end at 101 instead
    // of 102.5.
    measure.noteText("");
    EXPECT_EQ(measure.firstTextAt, std::nullopt);
    *clock.seconds = 102.5;
    measure.noteText("Hé");
    *clock.seconds = 103;
    // Later text adds to the reply length, 2 + 3 = 5, but leaves the time of the first text alone.
    measure.noteText("llo");
    EXPECT_EQ(measure.replyLength, 5);
    *clock.seconds = 110;
    // Both times are relative to the start at 100: the turn lasts 110 - 100 = 10 and the first
    // text came after 102.5 - 100 = 2.5. Model and tool calls stay 0 because no message or tool
    // start was noted.
    EXPECT_EQ(measure.turnRecord(scope, 3, 100, 200000, std::nullopt),
              (Record::Turn{scope, Date(100), 10, TurnOutcome::completed, std::nullopt, 2.5, 0, 0,
                            token("guided-cleanup"), ChatRequestSource::tip, 3, 5, 5, 100, 200000, std::nullopt}));
    // A workflow name that is no valid token is dropped rather than cleaned up.
    EXPECT_EQ(TurnMeasure("x", "not a token!", std::nullopt, clock.now()).workflow, std::nullopt);
}

// A call repeats the previous one when tool and arguments match, whatever the key order. So "b"
// repeats "a", "c" differs by its tool, and "d" equals "b" but is no repeat because "c" ran in
// between.
TEST(TurnMeasure, RepeatsAndCompletions) {
    Clock clock;
    TurnMeasure measure("", std::nullopt, std::nullopt, clock.now());
    measure.noteToolStart("a", "mcp_sparrowick_scan_junk", object(R"({"b":1,"a":[2]})"));
    measure.noteToolStart("b", "mcp_sparrowick_scan_junk", object(R"({"a":[2],"b":1})"));
    measure.noteToolStart("c", "Read", object(R"({"a":[2],"b":1})"));
    measure.noteToolStart("d", "mcp_sparrowick_scan_junk", object(R"({"a":[2],"b":1})"));
    EXPECT_EQ(measure.toolCalls, 4);

    // The block's own id is the same "x" for every result; the call is matched by the id passed
    // separately to completion.
    const auto result = [](ToolResultBlock::Status status, std::optional<std::string> metadata) {
        return ToolResultBlock("x", std::move(status), {}, metadata ? std::optional(object(*metadata)) : std::nullopt);
    };
    // Shared by the select_before_card and busy cases below, so the difference between held and
    // failure there must come from the code in the metadata, not from the status.
    const auto failure = ToolResultBlock::Status::failure(
        RuvoHarness::ToolResultFailure(RuvoHarness::ToolResultFailure::Kind::validationFailure, "held", true));
    using Completion = HarnessTelemetryCollector::ToolCompletion;
    EXPECT_EQ(measure.completion(result(ToolResultBlock::Status::success(), std::nullopt), "b"),
              (Completion{ToolCallOutcome::success, std::nullopt, {}, true}));
    // The repeat mark is used up by the first completion, so asking again for the same id reports
    // no repeat.
    EXPECT_EQ(measure.completion(result(ToolResultBlock::Status::success(), std::nullopt), "b"),
              (Completion{ToolCallOutcome::success, std::nullopt, {}, false}));
    // Of the four argument keys two survive: "bad key" is no valid token and 7 is no string, and
    // each is skipped without losing the others.
    EXPECT_EQ(
        measure.completion(result(failure, R"({"sparrowick_code":"select_before_card",
                                                     "sparrowick_argument_keys":["scan_id","bad key",7,"view"]})"),
                           "d"),
        (Completion{ToolCallOutcome::held, token("select_before_card"), {token("scan_id"), token("view")}, false}));
    // "e" was never started; its completion is still built, with no repeat mark.
    EXPECT_EQ(measure.completion(result(failure, R"({"sparrowick_code":"busy"})"), "e"),
              (Completion{ToolCallOutcome::failure, token("busy"), {}, false}));
    EXPECT_EQ(
        measure.completion(result(ToolResultBlock::Status::cancelled(), R"({"sparrowick_code":"cancelled"})"), "f"),
        (Completion{ToolCallOutcome::cancelled, token("cancelled"), {}, false}));
    // A code that is no valid token leaves the reason empty, while the outcome still follows from
    // the status.
    EXPECT_EQ(
        measure.completion(result(ToolResultBlock::Status::interrupted(), R"({"sparrowick_code":"not valid!"})"), "g"),
        (Completion{ToolCallOutcome::interrupted, std::nullopt, {}, false}));
}

} // namespace
