/*
 * Turns ended spans and direct reports from the harness into telemetry records, grouped by
 * conversation into open turns. beginTurn opens a turn, spans and completions then add to it in
 * either order, and finishTurn closes it and sends what was still waiting. A tool call is known
 * from two sides, its span and its completion; whichever comes first waits under the call id for
 * the other. The mutex guards the shared state, and records go to the reporter only after it is
 * released.
 */
#include <RuvoHarnessAdapter/Telemetry/HarnessTelemetryCollector.hpp>

#include <algorithm>
#include <utility>

namespace RuvoHarnessAdapter {

using Platform::Foundation::Date;
using RuvoDomain::CompactionMethod;
using RuvoDomain::TelemetryToken;
using RuvoDomain::ToolCallOutcome;
using Record = RuvoDomain::AgentTelemetryRecord;

namespace {

// Attempt counts wait here for the end of their parent span; the limit keeps counts whose parent
// never arrives from piling up.
constexpr std::size_t attemptEntryLimit = 64;

// Clamped at zero, so an end that lies before the start, as after a clock change, gives no
// negative duration.
double seconds(Date start, Date end) {
    return std::max(0.0, end.timeIntervalSince(start));
}

double duration(const HarnessSpanSnapshot& span) {
    return seconds(span.startedAt, span.endedAt);
}

std::optional<TelemetryToken> token(const std::string* text) {
    return text == nullptr ? std::nullopt : TelemetryToken::make(*text);
}

// Yields a record only if tokens were saved: 1000 to 600 counts, 1000 to 1000 does not. Missing
// counts read as 0, so a span without an original count yields nothing.
std::optional<Record::Compaction> compaction(const std::optional<HarnessSpanSnapshot>& span, CompactionMethod method,
                                             const Record::Scope& scope) {
    if (!span) {
        return std::nullopt;
    }
    const auto before = span->integer("compactor.original_tokens").value_or(0);
    const auto after = span->integer("compactor.new_tokens").value_or(0);
    if (after >= before) {
        return std::nullopt;
    }
    return Record::Compaction{scope, span->startedAt, duration(*span), method, before, after};
}

} // namespace

HarnessTelemetryCollector::HarnessTelemetryCollector(std::shared_ptr<RuvoDomain::AgentTelemetryReporting> reporter,
                                                     ToolVocabulary tools, Now now)
    : reporter_(std::move(reporter)), tools_(std::move(tools)), now_(std::move(now)) {}

RuvoDomain::TelemetryToolName HarnessTelemetryCollector::toolName(const std::string& name) const {
    return RuvoDomain::TelemetryToolName(name, tools_.sparrowickPrefix, tools_.ownTools);
}

// Builds the call from the span alone, with the outcome taken from the span's status. Reason,
// argument keys and the repeat flag are unknown to a span and stay at their defaults until a
// caller with the matching completion overwrites them.
Record::ToolCall HarnessTelemetryCollector::spanToolCall(const HarnessSpanSnapshot& span,
                                                         std::optional<Record::Scope> scope) const {
    const auto* name = span.text("gen_ai.tool.name");
    return Record::ToolCall{std::move(scope),
                            span.startedAt,
                            duration(span),
                            name == nullptr ? RuvoDomain::TelemetryToolName::other() : toolName(*name),
                            span.failed ? ToolCallOutcome::failure : ToolCallOutcome::success,
                            span.integer("tool.input_size_bytes"),
                            span.integer("tool.output_size_bytes"),
                            std::nullopt,
                            {},
                            false};
}

void HarnessTelemetryCollector::report(std::vector<Record> records) const {
    for (auto& record : records) {
        reporter_->report(std::move(record));
    }
}

// The record leaves the locked block before it is reported, so a slow reporter does not hold up
// other threads that end spans.
void HarnessTelemetryCollector::consume(const HarnessSpanSnapshot& span) {
    std::optional<Record> record;
    {
        const std::lock_guard lock(mutex_);
        record = consumeLocked(span);
    }
    if (record) {
        reporter_->report(std::move(*record));
    }
}

// The caller must hold the mutex, since turn points into the shared map. An empty result means the
// span was ignored or only remembered for later.
std::optional<Record> HarnessTelemetryCollector::consumeLocked(const HarnessSpanSnapshot& span) {
    const auto* conversation = span.text("gen_ai.conversation.id");
    OpenTurn* turn = nullptr;
    if (conversation != nullptr) {
        if (const auto found = state_.turns.find(*conversation); found != state_.turns.end()) {
            turn = &found->second;
        }
    }
    const std::optional<Record::Scope> scope = turn ? std::optional(turn->scope) : std::nullopt;
    // The name of a tool span may have more text after the prefix, such as "execute_tool search";
    // all such names are handled as one kind.
    const std::string_view name = span.name.starts_with("execute_tool") ? "execute_tool" : std::string_view(span.name);

    if (name == "api.stream_attempt") {
        if (span.parentSpanID) {
            // Only a new parent can trigger the clearing: with 64 entries, a 65th parent empties
            // the map first, while a further attempt of a known parent is still counted. Calls in
            // progress lose their earlier counts by this.
            if (state_.attempts.size() >= attemptEntryLimit && !state_.attempts.contains(*span.parentSpanID)) {
                state_.attempts.clear();
            }
            auto& attempts = state_.attempts[*span.parentSpanID];
            ++attempts.count;
            // An attempt without a status keeps the earlier one: 503 followed by no status leaves
            // 503.
            if (const auto status = span.integer("http.status_code")) {
                attempts.lastFailureStatus = status;
            }
        }
        return std::nullopt;
    }
    if (name == "api.stream_message") {
        std::optional<Attempts> attempts;
        // Attempts are filed under their parent's span id, which is this span's own id. The entry
        // is taken out, as the call is now over.
        if (const auto found = state_.attempts.find(span.spanID); found != state_.attempts.end()) {
            attempts = found->second;
            state_.attempts.erase(found);
        }
        bool summarizes = false;
        // The first model call to end after a summary began is taken as the summarizing call.
        // Setting its end time keeps later calls in the turn from being marked too.
        if (turn != nullptr && turn->summary && !turn->summary->callEndedAt) {
            turn->summary->callEndedAt = span.endedAt;
            summarizes = true;
        }
        const auto* model = span.text("gen_ai.request.model");
        // Three counted attempts report 3; no entry, or a single attempt, reports 1. Absent token
        // counts become 0, whereas an absent status stays empty.
        return Record::ModelCall{scope,
                                 span.startedAt,
                                 duration(span),
                                 span.failed,
                                 model == nullptr ? std::nullopt : RuvoDomain::TelemetryModelName::make(*model),
                                 token(span.text("gen_ai.response.finish_reasons")),
                                 span.integer("gen_ai.usage.input_tokens").value_or(0),
                                 span.integer("gen_ai.usage.output_tokens").value_or(0),
                                 span.integer("gen_ai.usage.cache_read_input_tokens").value_or(0),
                                 span.integer("gen_ai.usage.cache_creation_input_tokens").value_or(0),
                                 attempts && attempts->count >= 2 ? attempts->count : 1,
                                 attempts ? attempts->lastFailureStatus : std::nullopt,
                                 summarizes};
    }
    if (name == "execute_tool") {
        const auto* callID = span.text("gen_ai.tool.call.id");
        // Without an open turn or a call id there is nothing to pair with, so the call is reported
        // at once from its span.
        if (turn == nullptr || callID == nullptr) {
            return spanToolCall(span, scope);
        }
        const auto found = turn->reportedCompletions.find(*callID);
        if (found == turn->reportedCompletions.end()) {
            // The span came first and waits for recordToolCompletion or finishTurn. The arrival
            // number later settles the order of spans with equal start times.
            turn->endedToolSpans.insert_or_assign(*callID, EndedToolSpan{span, turn->arrivals++});
            return std::nullopt;
        }
        auto call = spanToolCall(span, turn->scope);
        const auto& completion = found->second.completion;
        call.outcome = completion.outcome;
        call.reason = completion.reason;
        call.argumentKeys = completion.argumentKeys;
        call.repeatsPrevious = completion.repeatsPrevious;
        // Erased last, because completion refers into this entry.
        turn->reportedCompletions.erase(found);
        return call;
    }
    if (name == "compactor.compact") {
        if (turn != nullptr) {
            // Only the latest prune is kept; it is reported when the turn finishes.
            turn->lastPrune = span;
        }
        return std::nullopt;
    }
    if (name == "compactor.crop") {
        if (turn != nullptr) {
            // A crop that starts from the same token count as the last prune belongs to the same
            // request: after a prune from 9000, a crop from 9000 is a request crop, one from 7000
            // starts a summary. With no prune in the turn, a crop also starts a summary.
            if (turn->lastPrune &&
                turn->lastPrune->integer("compactor.original_tokens") == span.integer("compactor.original_tokens")) {
                turn->lastRequestCrop = span;
            } else {
                turn->summary = SummaryInProgress{span.startedAt, std::nullopt};
            }
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// Must come before the turn's spans, which otherwise carry no scope or are dropped. A turn still
// open under the same id is replaced, together with what was waiting in it.
void HarnessTelemetryCollector::beginTurn(const std::string& conversationID, Record::Scope scope) {
    const std::lock_guard lock(mutex_);
    state_.turns.insert_or_assign(conversationID, OpenTurn{std::move(scope), {}, {}, {}, {}, {}, 0});
}

// The completion's side of the pairing in consumeLocked. If the span is already there, the two are
// merged and reported now; otherwise the completion waits with its time of arrival. Without an
// open turn it is dropped.
void HarnessTelemetryCollector::recordToolCompletion(const std::string& conversationID, const std::string& callID,
                                                     const std::string& tool, ToolCompletion completion) {
    std::optional<Record> record;
    {
        const std::lock_guard lock(mutex_);
        const auto turn = state_.turns.find(conversationID);
        if (turn == state_.turns.end()) {
            return;
        }
        const auto span = turn->second.endedToolSpans.find(callID);
        if (span == turn->second.endedToolSpans.end()) {
            turn->second.reportedCompletions.insert_or_assign(
                callID, ReportedCompletion{tool, std::move(completion), now_(), turn->second.arrivals++});
            return;
        }
        auto call = spanToolCall(span->second.span, turn->second.scope);
        call.outcome = completion.outcome;
        call.reason = std::move(completion.reason);
        call.argumentKeys = std::move(completion.argumentKeys);
        call.repeatsPrevious = completion.repeatsPrevious;
        turn->second.endedToolSpans.erase(span);
        record = std::move(call);
    }
    // The record is set here, since the paths without one have returned.
    reporter_->report(std::move(*record));
}

// Times the summary from the start of its crop to the end of its model call, so a crop at second
// 10 and a call ending at second 14 give 4 seconds. If the call has not ended, the current time is
// the end; if no summary was noted, start and end are both now and the duration is 0.
void HarnessTelemetryCollector::recordSummaryCompaction(const std::string& conversationID, std::int64_t tokensBefore,
                                                        std::int64_t tokensAfter) {
    std::optional<SummaryInProgress> summary;
    std::optional<Record::Scope> scope;
    {
        const std::lock_guard lock(mutex_);
        if (const auto turn = state_.turns.find(conversationID); turn != state_.turns.end()) {
            // Taken out of the turn, so one crop times at most one summary.
            summary = std::exchange(turn->second.summary, std::nullopt);
            scope = turn->second.scope;
        }
    }
    const auto end = summary && summary->callEndedAt ? *summary->callEndedAt : now_();
    const auto start = summary ? summary->startedAt : end;
    reporter_->report(Record::Compaction{std::move(scope), start, seconds(start, end), CompactionMethod::summarize,
                                         tokensBefore, tokensAfter});
}

// Sends leftovers in a fixed order: unpaired spans, unpaired completions, the prune, the crop and
// last the turn itself. The turn is reported even if none was open under this id.
void HarnessTelemetryCollector::finishTurn(const std::string& conversationID, Record::Turn turn) {
    std::vector<Record> pending;
    {
        const std::lock_guard lock(mutex_);
        const auto found = state_.turns.find(conversationID);
        if (found != state_.turns.end()) {
            // Moved out before the erase, so the pointers sorted below refer to this local copy.
            auto open = std::move(found->second);
            state_.turns.erase(found);

            std::vector<const EndedToolSpan*> spans;
            for (const auto& [callID, ended] : open.endedToolSpans) {
                spans.push_back(&ended);
            }
            // The map is walked by key, not by time, so the calls are put in order of start, then
            // of arrival.
            std::ranges::sort(spans, {}, [](const EndedToolSpan* ended) {
                return std::pair(ended->span.startedAt, ended->sequence);
            });
            for (const auto* ended : spans) {
                pending.emplace_back(spanToolCall(ended->span, open.scope));
            }

            std::vector<const ReportedCompletion*> completions;
            for (const auto& [callID, completion] : open.reportedCompletions) {
                completions.push_back(&completion);
            }
            std::ranges::sort(completions, {}, [](const ReportedCompletion* completion) {
                return std::pair(completion->at, completion->sequence);
            });
            for (const auto* reported : completions) {
                const auto& completion = reported->completion;
                // With no span there is no measured time or size: the call is dated by the arrival
                // of its completion and given a duration of 0.
                pending.emplace_back(Record::ToolCall{open.scope, reported->at, 0.0, toolName(reported->tool),
                                                      completion.outcome, std::nullopt, std::nullopt, completion.reason,
                                                      completion.argumentKeys, completion.repeatsPrevious});
            }
            if (auto prune = compaction(open.lastPrune, CompactionMethod::prune, open.scope)) {
                pending.emplace_back(std::move(*prune));
            }
            if (auto crop = compaction(open.lastRequestCrop, CompactionMethod::crop, open.scope)) {
                pending.emplace_back(std::move(*crop));
            }
        }
    }
    pending.emplace_back(std::move(turn));
    report(std::move(pending));
}

} // namespace RuvoHarnessAdapter
