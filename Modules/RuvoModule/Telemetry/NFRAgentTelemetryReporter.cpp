/*
 * Flattens agent telemetry records into the host's one event shape. report asks the switch, event
 * picks the builder for the record's type, and the builder passes its values to base, which fills
 * the common fields and joins the remaining pairs into the details. What reason, label, size and
 * count mean therefore depends on the event's name. Absent values drop out of the details, so a
 * reader has to go by key and not by position. telemetryDetails is shared with the chat-text
 * events, so a change to its format reaches both.
 */
#include <RuvoModule/Telemetry/NFRAgentTelemetryReporter.hpp>

#include <Platform/Foundation/Coding.hpp>

#include <algorithm>
#include <cmath>

namespace RuvoModule {

using Platform::Foundation::rawValue;
using RuvoDomain::AgentTelemetryRecord;
using RuvoModuleInterface::NFRTelemetryEvent;

namespace {

using Pairs = std::vector<std::pair<std::string, std::optional<std::string>>>;

constexpr std::string_view recordKind = "ruvo_chat";

std::string text(std::string_view raw) {
    return std::string(raw);
}

// Absent stays absent, so the pair is left out of the details and cannot be taken for a measured
// 0.
std::optional<std::string> number(std::optional<std::int64_t> value) {
    return value ? std::optional<std::string>(std::to_string(*value)) : std::nullopt;
}

std::string flag(bool value) {
    return value ? "1" : "0";
}

// Absent and negative values both become 0, while 512 stays 512; a size of 0 may therefore also
// mean that nothing was measured.
std::int64_t size(std::optional<std::int64_t> value) {
    return std::max<std::int64_t>(value.value_or(0), 0);
}

template <typename Token> std::optional<std::string> token(const std::optional<Token>& value) {
    return value ? std::optional<std::string>(value->rawValue()) : std::nullopt;
}

/// Seconds as whole milliseconds, halves away from zero; nothing for a time that is no finite number.
std::optional<std::string> milliseconds(std::optional<double> seconds) {
    // The product is tested rather than the seconds, because a very large finite time can become
    // infinite once multiplied.
    if (!seconds || !std::isfinite(*seconds * 1000)) {
        return std::nullopt;
    }
    // 0.0625 seconds is 62.5 and gives "63"; -0.0625 gives "-63".
    return std::to_string(std::llround(*seconds * 1000));
}

// Without a scope there are no pairs, so the two identifiers appear together or not at all.
Pairs scopePairs(const std::optional<AgentTelemetryRecord::Scope>& scope) {
    if (!scope) {
        return {};
    }
    return {{"session_id", scope->session.value().uuidString()}, {"turn_id", scope->turn.value().uuidString()}};
}

// The magnitude becomes the event's size. The code is left empty here; turnEvent sets it
// afterwards for a failed turn.
NFRTelemetryEvent base(std::string name, const Platform::Foundation::Date& time, bool failed, std::string reason,
                       std::string label, double duration, std::int64_t magnitude, Pairs pairs,
                       std::optional<std::int64_t> count) {
    return NFRTelemetryEvent{.kind = text(recordKind),
                             .time = time.timeIntervalSince1970(),
                             .name = std::move(name),
                             .status = failed ? "fail" : "ok",
                             .reason = std::move(reason),
                             .flag = true,
                             .label = std::move(label),
                             .code = std::nullopt,
                             .duration = duration,
                             .size = magnitude,
                             .details = telemetryDetails(pairs),
                             .count = count};
}

// An absent class gets the same code as other. The numbers are written out case by case, so
// reordering the enumeration does not change what is sent.
std::int64_t errorCode(std::optional<RuvoDomain::TurnErrorClass> errorClass) {
    using RuvoDomain::TurnErrorClass;
    switch (errorClass.value_or(TurnErrorClass::other)) {
    case TurnErrorClass::authentication:
        return 7121;
    case TurnErrorClass::permissionDenied:
        return 7122;
    case TurnErrorClass::rateLimit:
        return 7123;
    case TurnErrorClass::quotaExceeded:
        return 7124;
    case TurnErrorClass::requestFailed:
        return 7125;
    case TurnErrorClass::invalidResponse:
        return 7126;
    case TurnErrorClass::network:
        return 7127;
    case TurnErrorClass::apiError:
        return 7128;
    case TurnErrorClass::streamIncomplete:
        return 7129;
    case TurnErrorClass::other:
        return 7139;
    }
    return 7139;
}

NFRTelemetryEvent turnEvent(const AgentTelemetryRecord::Turn& turn) {
    Pairs pairs = scopePairs(turn.scope);
    const auto source = turn.source ? std::optional<std::string>(text(rawValue(*turn.source))) : std::nullopt;
    // Only the lengths of prompt and reply are sent here, not their text. The counts are present
    // in every turn event, while source, ttft_ms, ctx_window and prompt_v vanish when absent.
    pairs.insert(pairs.end(), {{"source", source},
                               {"ttft_ms", milliseconds(turn.timeToFirstToken)},
                               {"ctx_window", number(turn.contextWindow)},
                               {"model_calls", std::to_string(turn.modelCalls)},
                               {"prompt_v", token(turn.promptVersion)},
                               {"index", std::to_string(turn.index)},
                               {"prompt_chars", std::to_string(turn.promptLength)},
                               {"reply_chars", std::to_string(turn.replyLength)}});
    const bool failed = turn.outcome == RuvoDomain::TurnOutcome::failed;
    // For a turn the size is its context tokens and the count its tool calls. Every outcome but
    // failed has the status "ok", so the reason is what tells those apart.
    auto event = base("turn", turn.startedAt, failed, text(rawValue(turn.outcome)),
                      turn.workflow ? turn.workflow->rawValue() : "none", turn.duration, size(turn.contextTokens),
                      std::move(pairs), turn.toolCalls);
    // An error class on a turn that did not fail is not sent.
    if (failed) {
        event.code = errorCode(turn.errorClass);
    }
    return event;
}

NFRTelemetryEvent modelCallEvent(const AgentTelemetryRecord::ModelCall& call) {
    Pairs pairs = scopePairs(call.scope);
    pairs.insert(pairs.end(), {{"out", std::to_string(call.outputTokens)},
                               {"cache_read", std::to_string(call.cacheReadTokens)},
                               {"cache_write", std::to_string(call.cacheWriteTokens)},
                               {"http", number(call.lastFailureStatus)},
                               {"summarizes", flag(call.summarizes)}});
    // For a model call the size is the input tokens and the count the attempts. The reason and
    // label are plain strings, so an absent finish reason or model shows as an empty string, not
    // as a missing value.
    return base("model_call", call.startedAt, call.failed, token(call.finishReason).value_or(""),
                token(call.requestedModel).value_or(""), call.duration, size(call.inputTokens), std::move(pairs),
                call.attempts);
}

NFRTelemetryEvent toolCallEvent(const AgentTelemetryRecord::ToolCall& call) {
    using Tool = RuvoDomain::TelemetryToolName::Case;
    // Both stay "other" unless the tool has a known kind and a token, so a tool of kind other is
    // not named even if it carries a token.
    std::string source = "other";
    std::string label = "other";
    if (call.tool.kind() != Tool::other && call.tool.token()) {
        // Every remaining kind besides sparrowick is reported as "chat".
        source = call.tool.kind() == Tool::sparrowick ? "sparrowick" : "chat";
        label = call.tool.token()->rawValue();
    }
    // Keys "path" and "depth" give "path,depth"; the comma keeps the list apart from the ";"
    // between pairs. Without keys the value stays absent and "args" is left out.
    std::optional<std::string> arguments;
    for (const auto& key : call.argumentKeys) {
        arguments = arguments ? *arguments + "," + key.rawValue() : key.rawValue();
    }
    Pairs pairs = scopePairs(call.scope);
    pairs.insert(pairs.end(), {{"source", source},
                               {"reason", token(call.reason)},
                               {"in_bytes", number(call.inputBytes)},
                               {"repeat", flag(call.repeatsPrevious)},
                               {"args", arguments}});
    return base("tool_call", call.startedAt, call.outcome == RuvoDomain::ToolCallOutcome::failure,
                text(rawValue(call.outcome)), std::move(label), call.duration, size(call.resultBytes), std::move(pairs),
                std::nullopt);
}

NFRTelemetryEvent compactionEvent(const AgentTelemetryRecord::Compaction& compaction) {
    // The size holds the tokens before and the count the tokens after, so one event shows the
    // whole reduction. The status is always "ok".
    return base("compaction", compaction.startedAt, false, "", text(rawValue(compaction.method)), compaction.duration,
                size(compaction.tokensBefore), scopePairs(compaction.scope), compaction.tokensAfter);
}

NFRTelemetryEvent cardAnsweredEvent(const AgentTelemetryRecord::CardAnswered& answered) {
    // The time until the answer takes the place of the duration. The event has no size, so it is a
    // fixed 0.
    return base("card_answer", answered.at, false, text(rawValue(answered.answer)), text(rawValue(answered.card)),
                answered.wait, 0, {{"turn_id", answered.turn.value().uuidString()}}, std::nullopt);
}

NFRTelemetryEvent cleanFinishedEvent(const AgentTelemetryRecord::CleanFinished& clean) {
    // The size is the freed bytes. The number of failed rows goes into the details and can be
    // above 0 without the status being "fail", which follows the result alone.
    return base("clean_finished", clean.at, clean.result == RuvoDomain::CleanResult::failed,
                text(rawValue(clean.result)), text(rawValue(clean.module)), clean.duration, size(clean.freedBytes),
                {{"retried", flag(clean.isRetry)},
                 {"turn_id", clean.turn.value().uuidString()},
                 {"failed", std::to_string(clean.failedRows)}},
                std::nullopt);
}

NFRTelemetryEvent replyRatedEvent(const AgentTelemetryRecord::ReplyRated& rated) {
    using Feedback = RuvoDomain::ReplyFeedback;
    // These values stand when the feedback is neither up nor down. A down without a reason also
    // keeps the label "none", so the reason field has to be read first.
    std::string reason = "cleared";
    std::string label = "none";
    if (std::holds_alternative<Feedback::Up>(rated.feedback.value())) {
        reason = "up";
    } else if (const auto* down = std::get_if<Feedback::Down>(&rated.feedback.value())) {
        reason = "down";
        if (down->reason) {
            label = text(rawValue(*down->reason));
        }
    }
    const auto session = rated.session ? std::optional<std::string>(rated.session->value().uuidString()) : std::nullopt;
    return base("feedback", rated.at, false, std::move(reason), std::move(label), 0, 0,
                {{"session_id", session}, {"turn_id", rated.turn.value().uuidString()}}, std::nullopt);
}

} // namespace

// Keeps the order of the pairs and skips absent ones: a=1, b absent, c=3 gives "a=1;c=3". When
// nothing is present the result is absent, not an empty string. Nothing is escaped, so a value
// holding ";" or "=" is ambiguous unless it comes last.
std::optional<std::string> telemetryDetails(const Pairs& pairs) {
    std::optional<std::string> details;
    for (const auto& [key, value] : pairs) {
        if (!value) {
            continue;
        }
        details = (details ? *details + ";" : std::string()) + key + "=" + *value;
    }
    return details;
}

NFRTelemetryEvent NFRAgentTelemetryReporter::event(const AgentTelemetryRecord& record) {
    return std::visit(
        [](const auto& value) -> NFRTelemetryEvent {
            using Record = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Record, AgentTelemetryRecord::Turn>) {
                return turnEvent(value);
            } else if constexpr (std::is_same_v<Record, AgentTelemetryRecord::ModelCall>) {
                return modelCallEvent(value);
            } else if constexpr (std::is_same_v<Record, AgentTelemetryRecord::ToolCall>) {
                return toolCallEvent(value);
            } else if constexpr (std::is_same_v<Record, AgentTelemetryRecord::Compaction>) {
                return compactionEvent(value);
            } else if constexpr (std::is_same_v<Record, AgentTelemetryRecord::CardAnswered>) {
                return cardAnsweredEvent(value);
            } else if constexpr (std::is_same_v<Record, AgentTelemetryRecord::CleanFinished>) {
                return cleanFinishedEvent(value);
            } else {
                // Takes whatever type the branches above leave over, so a new record type needs a
                // branch of its own before this one.
                return replyRatedEvent(value);
            }
        },
        record.value());
}

void NFRAgentTelemetryReporter::report(AgentTelemetryRecord record) noexcept {
    // Both functions are tested before use, because calling an empty one throws and this method is
    // noexcept. The switch is asked for each record before the event is built, so nothing is
    // formatted while reporting is off.
    if (isEnabled_ && send_ && isEnabled_()) {
        send_(event(record));
    }
}

} // namespace RuvoModule
