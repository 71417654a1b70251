/*
 * Checks how chat telemetry records and content events turn into outgoing events, and how they are
 * spread over several reporters. Builder functions supply fully filled records, tests alter single
 * fields, and tables pair each variant with the exact event it must produce. The shared ids and
 * time make the expected strings predictable. One converter feeds a telemetry sink behind an
 * enabled check, the other feeds an analytics sink that may be null, and the fan-outs are observed
 * through recorders writing to a common log.
 */
#include <RuvoModule/Telemetry/ChatTurnAnalytics.hpp>
#include <RuvoModule/Telemetry/NFRAgentTelemetryReporter.hpp>
#include <RuvoModule/Telemetry/TelemetryFanOut.hpp>
#include <RuvoModule/Tips/CleanupCaseTips.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace RuvoModule {
namespace {

using namespace RuvoDomain;
using Platform::Foundation::Date;
using Platform::Foundation::UUID;
using RuvoModuleInterface::NFRTelemetryEvent;
using RuvoModuleInterface::RuvoAnalyticsEvent;
using Record = AgentTelemetryRecord;

const UUID sessionUUID = *UUID::parse("5E55A000-0000-4000-8000-000000000001");
const UUID fanOutTurnUUID = *UUID::parse("7A12B000-0000-4000-8000-000000000002");
const Record::TurnID fanOutTurnID{fanOutTurnUUID};
const Record::Scope scope{TelemetrySessionID(sessionUUID), fanOutTurnID};
// The details prefix of a record with a full scope: session first, then turn, with the UUIDs in
// upper case. T below is the form for a record that knows its turn but has no session.
const std::string S = "session_id=5E55A000-0000-4000-8000-000000000001;turn_id=7A12B000-0000-4000-8000-000000000002";
const std::string T = "turn_id=7A12B000-0000-4000-8000-000000000002";
// 2001-01-01T00:00:10Z.
const Date at(10);
// Date counts from the start of 2001, which is 978307200 seconds after the start of 1970; the 10
// seconds above make 978307210.
constexpr double atSince1970 = 978307210;

// Dereferences the result of make(), so the text passed in has to be one that make() accepts.
TelemetryToken token(const char* text) {
    return *TelemetryToken::make(text);
}

// The baseline is a completed turn with nearly everything filled in, so a test removes or changes
// just the field it is about. The values are passed by position and differ from one another, which
// makes two swapped numbers show up in the event.
Record::Turn turn() {
    return Record::Turn{scope,
                        at,
                        2.5,
                        TurnOutcome::completed,
                        std::nullopt,
                        1.2345,
                        3,
                        2,
                        token("guided-cleanup"),
                        ChatRequestSource::tip,
                        4,
                        120,
                        900,
                        5000,
                        200000,
                        token("abc123def456")};
}

// The four numbers after the finish reason are input, output, cache-read and cache-write tokens.
// Input becomes the event's size (1000), the others go into details as out=80, cache_read=20 and
// cache_write=10.
Record::ModelCall modelCall(std::optional<Record::Scope> callScope) {
    return Record::ModelCall{
        callScope, at, 1.5,          false, TelemetryModelName::make("claude-x"), token("end_turn"), 1000, 80, 20,
        10,        1,  std::nullopt, false};
}

// Has no scope and no result size, so its event starts its details with the source and has size 0.
// The 12 is the input size, written as in_bytes=12.
Record::ToolCall toolCall(std::vector<TelemetryToken> keys) {
    return Record::ToolCall{std::nullopt,
                            at,
                            0.25,
                            TelemetryToolName::sparrowick(token("scan_junk")),
                            ToolCallOutcome::success,
                            12,
                            std::nullopt,
                            std::nullopt,
                            std::move(keys),
                            false};
}

// Fills in what the expected events share: the "ruvo_chat" name, the time and the true flag. The
// error code comes last with a default because just the failed turns carry one.
NFRTelemetryEvent expectedEvent(std::string name, std::string status, std::string reason, std::string label,
                                double duration, std::int64_t size, std::optional<std::string> details,
                                std::optional<std::int64_t> count, std::optional<std::int64_t> code = std::nullopt) {
    return NFRTelemetryEvent{"ruvo_chat",       atSince1970, std::move(name),    std::move(status),
                             std::move(reason), true,        std::move(label),   code,
                             duration,          size,        std::move(details), count};
}

TEST(NFRAgentTelemetryReporter, EachRecordBecomesItsEvent) {
    auto stopped = turn();
    stopped.outcome = TurnOutcome::stoppedByUser;
    stopped.workflow = std::nullopt;
    // Half a millisecond, to pin the rounding: it must read ttft_ms=1, not 0. The baseline's
    // 1.2345 s sits on the same edge and must read 1235.
    stopped.timeToFirstToken = 0.0005;
    stopped.source = std::nullopt;
    // A known zero and a missing value (the failed turn below) both give size 0. The missing
    // window, by contrast, drops its ctx_window pair entirely.
    stopped.contextTokens = 0;
    stopped.contextWindow = std::nullopt;
    stopped.promptVersion = std::nullopt;
    auto failed = turn();
    failed.outcome = TurnOutcome::failed;
    // The class picks the event's code: this one gives 7124, and a failed turn with no class still
    // gets a code, 7139.
    failed.errorClass = TurnErrorClass::quotaExceeded;
    failed.workflow = token("battery");
    failed.timeToFirstToken = std::nullopt;
    failed.contextTokens = std::nullopt;
    auto unclassified = failed;
    unclassified.errorClass = std::nullopt;
    auto failedCall = modelCall(scope);
    failedCall.failed = true;
    failedCall.finishReason = std::nullopt;
    // A missing model gives an empty label, and the missing finish reason an empty reason. A turn
    // without a workflow differs: its label reads "none".
    failedCall.requestedModel = std::nullopt;
    // The status is written into details as http=529; the event's own code stays empty.
    failedCall.lastFailureStatus = 529;
    failedCall.summarizes = true;
    // A negative count is clamped, so the event's size is 0 rather than -4. The compaction row
    // with -1 and the clean row with -5 check the same rule.
    failedCall.inputTokens = -4;
    auto ownTool = toolCall({});
    ownTool.scope = scope;
    // The kind of tool name decides the source pair: an own tool reads source=chat, a sparrowick
    // tool source=sparrowick, and any other tool source=other with the label "other".
    ownTool.tool = TelemetryToolName::own(token("GetCurrentDate"));
    ownTool.outcome = ToolCallOutcome::failure;
    ownTool.reason = token("not_found");
    ownTool.inputBytes = std::nullopt;
    ownTool.repeatsPrevious = true;
    ownTool.resultBytes = 300;
    auto otherTool = toolCall({token("a"), token("b")});
    otherTool.tool = TelemetryToolName::other();
    // A held call is not a failure: its status stays "ok" and the outcome is seen in the reason
    // alone.
    otherTool.outcome = ToolCallOutcome::held;

    // The tail shared by the turns that have a prompt version. The stopped turn spells out its
    // own, because prompt_v sits in the middle and vanishes there without leaving an empty pair.
    const std::string turnPairs = ";model_calls=3;prompt_v=abc123def456;index=4;prompt_chars=120;reply_chars=900";
    struct Case {
        const char* name;
        Record record;
        NFRTelemetryEvent event;
    };
    // Details are compared as whole strings, so the order of the pairs is part of what is checked.
    // For a finished clean, retried=1 comes before the turn and failed=2 after it. A compaction
    // without scope has no pairs at all, and its details are then absent, not an empty string.
    const Case cases[] = {
        {"turn", turn(),
         expectedEvent("turn", "ok", "completed", "guided-cleanup", 2.5, 5000,
                       S + ";source=tip;ttft_ms=1235;ctx_window=200000" + turnPairs, 2)},
        {"stopped turn", stopped,
         expectedEvent("turn", "ok", "stopped_by_user", "none", 2.5, 0,
                       S + ";ttft_ms=1;model_calls=3;index=4;prompt_chars=120;reply_chars=900", 2)},
        {"failed turn", failed,
         expectedEvent("turn", "fail", "failed", "battery", 2.5, 0, S + ";source=tip;ctx_window=200000" + turnPairs, 2,
                       7124)},
        {"failed turn without a class", unclassified,
         expectedEvent("turn", "fail", "failed", "battery", 2.5, 0, S + ";source=tip;ctx_window=200000" + turnPairs, 2,
                       7139)},
        {"model call", modelCall(scope),
         expectedEvent("model_call", "ok", "end_turn", "claude-x", 1.5, 1000,
                       S + ";out=80;cache_read=20;cache_write=10;summarizes=0", 1)},
        {"model call without scope", modelCall(std::nullopt),
         expectedEvent("model_call", "ok", "end_turn", "claude-x", 1.5, 1000,
                       "out=80;cache_read=20;cache_write=10;summarizes=0", 1)},
        {"failed model call", failedCall,
         expectedEvent("model_call", "fail", "", "", 1.5, 0,
                       S + ";out=80;cache_read=20;cache_write=10;http=529;summarizes=1", 1)},
        {"tool call without argument keys", toolCall({}),
         expectedEvent("tool_call", "ok", "success", "scan_junk", 0.25, 0, "source=sparrowick;in_bytes=12;repeat=0",
                       std::nullopt)},
        {"own tool call", ownTool,
         expectedEvent("tool_call", "fail", "failure", "GetCurrentDate", 0.25, 300,
                       S + ";source=chat;reason=not_found;repeat=1", std::nullopt)},
        {"tool call with two keys", otherTool,
         expectedEvent("tool_call", "ok", "held", "other", 0.25, 0, "source=other;in_bytes=12;repeat=0;args=a,b",
                       std::nullopt)},
        {"compaction without scope", Record::Compaction{std::nullopt, at, 0.5, CompactionMethod::summarize, 9000, 3000},
         expectedEvent("compaction", "ok", "", "summarize", 0.5, 9000, std::nullopt, 3000)},
        {"compaction", Record::Compaction{scope, at, 0.5, CompactionMethod::crop, -1, 3000},
         expectedEvent("compaction", "ok", "", "crop", 0.5, 0, S, 3000)},
        {"card answered",
         Record::CardAnswered{fanOutTurnID, at, ConfirmationCard::Kind::fullDiskAccess, CardAnswer::declined, 4},
         expectedEvent("card_answer", "ok", "declined", "fullDiskAccess", 4, 0, T, std::nullopt)},
        {"clean finished",
         Record::CleanFinished{fanOutTurnID, at, CleanResult::failed, CleanModule::junkCleanup, 6, -5, 2, true},
         expectedEvent("clean_finished", "fail", "failed", "junk_cleanup", 6, 0, "retried=1;" + T + ";failed=2",
                       std::nullopt)},
        {"up vote", Record::ReplyRated{TelemetrySessionID(sessionUUID), fanOutTurnID, at, ReplyFeedback::up()},
         expectedEvent("feedback", "ok", "up", "none", 0, 0, S, std::nullopt)},
        {"down vote with a reason",
         Record::ReplyRated{std::nullopt, fanOutTurnID, at, ReplyFeedback::down(ReplyFeedbackReason::wrongItems)},
         expectedEvent("feedback", "ok", "down", "wrong_items", 0, 0, T, std::nullopt)},
        {"bare down vote", Record::ReplyRated{std::nullopt, fanOutTurnID, at, ReplyFeedback::down(std::nullopt)},
         expectedEvent("feedback", "ok", "down", "none", 0, 0, T, std::nullopt)},
        {"cleared vote", Record::ReplyRated{std::nullopt, fanOutTurnID, at, ReplyFeedback::cleared()},
         expectedEvent("feedback", "ok", "cleared", "none", 0, 0, T, std::nullopt)},
    };
    for (const Case& c : cases) {
        const auto event = NFRAgentTelemetryReporter::event(c.record);
        // Prints the fields that differ most between rows; absent details show as "(none)", which
        // tells them apart from an empty text.
        EXPECT_EQ(event, c.event) << c.name << "\n  got details: " << event.details.value_or("(none)")
                                  << "\n  got label: " << event.label << " size " << event.size;
    }
}

// The reporter must ask at the time of each report. An answer remembered from construction would
// let three events through; asking once per record gives two, since the model call made while
// disabled is dropped and not sent later.
TEST(NFRAgentTelemetryReporter, AsksWhetherItIsEnabledForEveryRecord) {
    bool enabled = true;
    std::vector<std::string> sent;
    NFRAgentTelemetryReporter reporter([&] { return enabled; },
                                       [&](const NFRTelemetryEvent& event) { sent.push_back(event.name); });
    reporter.report(turn());
    enabled = false;
    reporter.report(modelCall(std::nullopt));
    enabled = true;
    reporter.report(modelCall(std::nullopt));
    EXPECT_EQ(sent, (std::vector<std::string>{"turn", "model_call"}));
}

// Builds the event that opens a turn. Source and request text are the two inputs that analytics
// tells apart here, so the other fields stay fixed.
ChatContentEvent started(std::optional<ChatRequestSource> source, std::string request = "Hi") {
    return ChatContentEvent(ChatContentEvent::TurnStarted{Phantom<Chat, UUID>(sessionUUID), fanOutTurnID, at,
                                                          std::move(request), std::nullopt, source, std::nullopt,
                                                          false});
}

TEST(ChatTurnAnalytics, RequestsOutcomesAndVotesBecomeAnalyticsEvents) {
    using Event = RuvoAnalyticsEvent;
    // Taken from the tips themselves, so the test keeps matching if the wording changes. Adding
    // "!" below gives a text that fits no case, which must still count as a suggestion, just
    // without a case id.
    const std::string tipText = CleanupCaseTips::tip(AgentAbilitiesCore::CleanupCase::ID::downloads)->request;
    auto limited = turn();
    // Running out of the token budget is tracked as the response "limit", whereas a stop by the
    // user is tracked as "interrupted".
    limited.outcome = TurnOutcome::tokenBudget;
    auto stopped = turn();
    stopped.outcome = TurnOutcome::stoppedByUser;
    auto scripted = turn();
    // A scripted turn, like one without a source, is tracked neither when it starts nor when it
    // ends, so the source is needed on both the content event and the turn record.
    scripted.source = ChatRequestSource::script;
    auto sourceless = turn();
    sourceless.source = std::nullopt;

    struct Case {
        const char* name;
        std::function<void(ChatTurnAnalytics&)> report;
        std::vector<Event> tracked;
    };
    // Both helpers wrap a report() call in a function of one shape, which lets content events and
    // telemetry records share a table. They capture the value by copy because the argument is gone
    // by the time the row runs.
    const auto content = [](ChatContentEvent event) {
        return [event](ChatTurnAnalytics& analytics) { analytics.report(event); };
    };
    const auto record = [](Record value) { return [value](ChatTurnAnalytics& analytics) { analytics.report(value); }; };
    // An empty list means that nothing may be tracked. Votes show the narrowest rule: an up vote
    // gives a like and a bare down vote a dislike, but a down vote with a reason and a cleared
    // vote give no event.
    const Case cases[] = {
        {"typed",
         content(started(ChatRequestSource::typed)),
         {Event(Event::RequestSubmitted{Event::Request::personal()})}},
        {"tip of a case",
         content(started(ChatRequestSource::tip, tipText)),
         {Event(Event::RequestSubmitted{Event::Request::suggestion(AgentAbilitiesCore::CleanupCase::ID::downloads)})}},
        {"tip of no case",
         content(started(ChatRequestSource::tip, tipText + "!")),
         {Event(Event::RequestSubmitted{Event::Request::suggestion(std::nullopt)})}},
        {"options card",
         content(started(ChatRequestSource::optionsCard)),
         {Event(Event::RequestSubmitted{Event::Request::card(Event::CardKind::options)})}},
        {"folder card",
         content(started(ChatRequestSource::folderCard)),
         {Event(Event::RequestSubmitted{Event::Request::card(Event::CardKind::folder)})}},
        {"script", content(started(ChatRequestSource::script)), {}},
        {"no source", content(started(std::nullopt)), {}},
        {"answer",
         content(ChatContentEvent(
             ChatContentEvent::AnswerSent{Phantom<Chat, UUID>(sessionUUID), fanOutTurnID, at, "Done", std::nullopt})),
         {}},
        {"completed turn", record(turn()), {Event(Event::ResponseReceived{Event::Response::completed, 2.5})}},
        {"stopped turn", record(stopped), {Event(Event::ResponseReceived{Event::Response::interrupted, 2.5})}},
        {"limited turn", record(limited), {Event(Event::ResponseReceived{Event::Response::limit, 2.5})}},
        {"scripted turn", record(scripted), {}},
        {"turn without a source", record(sourceless), {}},
        {"up vote",
         record(Record::ReplyRated{std::nullopt, fanOutTurnID, at, ReplyFeedback::up()}),
         {Event(Event::ResponseRated{Event::Rating::like})}},
        {"bare down vote",
         record(Record::ReplyRated{std::nullopt, fanOutTurnID, at, ReplyFeedback::down(std::nullopt)}),
         {Event(Event::ResponseRated{Event::Rating::dislike})}},
        {"down vote with a reason",
         record(Record::ReplyRated{std::nullopt, fanOutTurnID, at, ReplyFeedback::down(ReplyFeedbackReason::slow)}),
         {}},
        {"cleared vote", record(Record::ReplyRated{std::nullopt, fanOutTurnID, at, ReplyFeedback::cleared()}), {}},
        {"model call", record(modelCall(scope)), {}},
    };
    for (const Case& c : cases) {
        std::vector<Event> tracked;
        // A new object for each row keeps one row's events from affecting the next. The sink
        // refers to the list above it, which is therefore declared first.
        ChatTurnAnalytics analytics([&](const Event& event) { tracked.push_back(event); });
        c.report(analytics);
        EXPECT_EQ(tracked, c.tracked) << c.name;
    }
    // A null sink is allowed: both kinds of report must pass through without calling it. There is
    // nothing to compare, so getting through the two calls is the check.
    ChatTurnAnalytics silent(nullptr);
    silent.report(started(ChatRequestSource::typed));
    silent.report(turn());
}

// Implements both reporting interfaces, so one object can sit in either fan-out, and the suffix it
// logs tells which of the two overloads was called.
class Recorder final : public ChatContentReporting, public AgentTelemetryReporting {
public:
    Recorder(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    void report(const ChatContentEvent&) override { log_.push_back(name_ + ":content"); }
    void report(Record) noexcept override { log_.push_back(name_ + ":record"); }

private:
    // Shared with the other recorders and owned by the test, so the log has to outlive them. One
    // common log is what makes the order between reporters visible.
    std::vector<std::string>& log_;
    std::string name_;
};

TEST(TelemetryFanOut, EveryReporterHearsEachValueInListOrder) {
    std::vector<std::string> log;
    const auto first = std::make_shared<Recorder>(log, "first");
    const auto second = std::make_shared<Recorder>(log, "second");
    ChatContentFanOut content({first, second});
    // Listed in the opposite order to the content fan-out. A fan-out that used some fixed order of
    // its own, and not that of its list, would fail one of the two halves.
    AgentTelemetryFanOut records({second, first});
    content.report(started(ChatRequestSource::typed));
    records.report(turn());
    EXPECT_EQ(log, (std::vector<std::string>{"first:content", "second:content", "second:record", "first:record"}));
}

} // namespace
} // namespace RuvoModule
