/*
 * Renders each kind of telemetry record as one text line and logs it at info level. A record's
 * alternative selects a `line` overload, which chains calls on a `Line` builder, so the order of
 * the calls is the order of the fields. `turnOf` then decides whether the log call runs inside a
 * turn-local context or directly. No state is kept between records. An alternative added to the
 * record needs its own `line` overload and must fit a branch of `turnOf`, or the visits do not
 * compile.
 */
#include <RuvoHarnessAdapter/Telemetry/LoggingAgentTelemetryReporter.hpp>

#include <RuvoHarnessAdapter/AdapterLoggers.hpp>

#include <RuvoLoggingCore/LogContext.hpp>

#include <Platform/Foundation/Coding.hpp>

#include <fmt/format.h>

#include <optional>

namespace RuvoHarnessAdapter {

using LoggedRecord = RuvoDomain::AgentTelemetryRecord;

namespace {

// Builder behind every line. Each method appends and returns the builder for chaining. No
// separators are inserted, so a piece must carry its own leading space, name and "=".
struct Line {
    std::string text;

    Line& add(std::string_view piece) {
        text += piece;
        return *this;
    }
    Line& add(std::string_view piece, std::int64_t value) {
        text += piece;
        fmt::format_to(std::back_inserter(text), "{}", value);
        return *this;
    }
    Line& add(std::string_view piece, bool value) { return add(piece).add(value ? "true" : "false"); }
    // Two decimals are kept, so 1.256 prints as "1.26s" and 0.004 as "0.00s".
    Line& seconds(std::string_view piece, double value) {
        text += piece;
        fmt::format_to(std::back_inserter(text), "{:.2f}s", value);
        return *this;
    }
    // Dereferencing picks the plain double overload; passing the optional on would call this one
    // again.
    Line& seconds(std::string_view piece, const std::optional<double>& value) {
        return value ? seconds(piece, *value) : add(piece).add("-");
    }
    // The dash keeps a missing count apart from a measured zero, which prints as "0".
    Line& add(std::string_view piece, const std::optional<std::int64_t>& value) {
        return value ? add(piece, *value) : add(piece).add("-");
    }
    // The text is appended within the same statement, so the view stays valid even if rawValue()
    // returns a temporary.
    template <typename Word> Line& word(std::string_view piece, const std::optional<Word>& value) {
        return add(piece).add(value ? std::string_view(value->rawValue()) : std::string_view("-"));
    }
    template <typename Enumeration> Line& raw(std::string_view piece, Enumeration value) {
        return add(piece).add(Platform::Foundation::rawValue(value));
    }
};

std::string line(const LoggedRecord::Turn& turn) {
    Line line;
    // The error class is an optional enumeration, which neither `word` nor `raw` accepts, so its
    // name and its value are added in separate steps.
    line.add("turn index=", turn.index).raw(" outcome=", turn.outcome).add(" error=");
    line.add(turn.errorClass ? Platform::Foundation::rawValue(*turn.errorClass) : std::string_view("-"));
    line.seconds(" duration=", turn.duration)
        .seconds(" first_text=", turn.timeToFirstToken)
        .add(" model_calls=", turn.modelCalls)
        .add(" tool_calls=", turn.toolCalls)
        .word(" workflow=", turn.workflow)
        .add(" prompt_chars=", turn.promptLength)
        .add(" reply_chars=", turn.replyLength)
        .add(" context=", turn.contextTokens)
        .add("/", turn.contextWindow)
        .word(" prompt_version=", turn.promptVersion);
    // `text` is a member, not a local variable, so it would be copied without the explicit move.
    return std::move(line.text);
}

std::string line(const LoggedRecord::ModelCall& call) {
    Line line;
    line.word("model_call model=", call.requestedModel)
        .word(" finish=", call.finishReason)
        .add(" failed=", call.failed)
        .seconds(" duration=", call.duration)
        .add(" attempts=", call.attempts)
        .add(" http_status=", call.lastFailureStatus)
        .add(" tokens_in=", call.inputTokens)
        .add(" tokens_out=", call.outputTokens)
        .add(" cache_read=", call.cacheReadTokens)
        .add(" cache_write=", call.cacheWriteTokens)
        .add(" summarizes=", call.summarizes);
    return std::move(line.text);
}

std::string line(const LoggedRecord::ToolCall& call) {
    Line line;
    line.add("tool_call tool=");
    // Only a prefixed or own tool has its token written, and both cases rely on token() being
    // present. The remaining kind prints the fixed word "other", so that tool's name stays out of
    // the log.
    switch (call.tool.kind()) {
    case RuvoDomain::TelemetryToolName::Case::sparrowick:
        line.add("sparrowick:").add(call.tool.token()->rawValue());
        break;
    case RuvoDomain::TelemetryToolName::Case::own:
        line.add(call.tool.token()->rawValue());
        break;
    case RuvoDomain::TelemetryToolName::Case::other:
        line.add("other");
        break;
    }
    line.raw(" outcome=", call.outcome)
        .word(" reason=", call.reason)
        .seconds(" duration=", call.duration)
        .add(" input_bytes=", call.inputBytes)
        .add(" result_bytes=", call.resultBytes)
        .add(" arguments=");
    // The loop below writes nothing for an empty list, so the dash is added here to keep the field
    // from ending at "=".
    if (call.argumentKeys.empty()) {
        line.add("-");
    }
    for (std::size_t index = 0; index < call.argumentKeys.size(); ++index) {
        // The comma goes before every key but the first: keys `path` and `mode` give
        // "arguments=path,mode".
        line.add(index == 0 ? "" : ",").add(call.argumentKeys[index].rawValue());
    }
    line.add(" repeats_previous=", call.repeatsPrevious);
    return std::move(line.text);
}

std::string line(const LoggedRecord::Compaction& compaction) {
    Line line;
    // Both token counts share one field: 9000 before and 3000 after give "tokens=9000->3000".
    line.raw("compaction method=", compaction.method)
        .add(" tokens=", compaction.tokensBefore)
        .add("->", compaction.tokensAfter)
        .seconds(" duration=", compaction.duration);
    return std::move(line.text);
}

std::string line(const LoggedRecord::CardAnswered& answered) {
    Line line;
    line.raw("card_answered card=", answered.card).raw(" answer=", answered.answer).seconds(" wait=", answered.wait);
    return std::move(line.text);
}

std::string line(const LoggedRecord::CleanFinished& finished) {
    Line line;
    line.raw("clean_finished result=", finished.result)
        .raw(" module=", finished.module)
        .seconds(" duration=", finished.duration)
        .add(" freed_bytes=", finished.freedBytes)
        .add(" failed_rows=", finished.failedRows)
        .add(" retry=", finished.isRetry);
    return std::move(line.text);
}

std::string line(const LoggedRecord::ReplyRated& rated) {
    Line line;
    line.add("reply_rated feedback=");
    // Any alternative other than Up and Cleared reaches the last branch and must have an optional
    // `reason`; without one the line ends in "down reason=-".
    std::visit(
        [&]<typename Feedback>(const Feedback& feedback) {
            if constexpr (std::is_same_v<Feedback, RuvoDomain::ReplyFeedback::Up>) {
                line.add("up");
            } else if constexpr (std::is_same_v<Feedback, RuvoDomain::ReplyFeedback::Cleared>) {
                line.add("cleared");
            } else {
                line.add("down reason=");
                line.add(feedback.reason ? Platform::Foundation::rawValue(*feedback.reason) : std::string_view("-"));
            }
        },
        rated.feedback.value());
    return std::move(line.text);
}

// Finds the turn a record belongs to, by the shape of its type. Turn holds its scope by value, so
// the `scope->turn` test cannot match it and it needs a branch of its own. Types with an optional
// scope yield no turn when the scope is empty, and the rest supply their own `turn` member.
std::optional<LoggedRecord::TurnID> turnOf(const LoggedRecord& record) {
    return std::visit(
        []<typename Value>(const Value& value) -> std::optional<LoggedRecord::TurnID> {
            if constexpr (std::is_same_v<Value, LoggedRecord::Turn>) {
                return value.scope.turn;
            } else if constexpr (requires { value.scope->turn; }) {
                return value.scope ? std::optional(value.scope->turn) : std::nullopt;
            } else {
                return value.turn;
            }
        },
        record.value());
}

} // namespace

std::string agentTelemetryLine(const LoggedRecord& record) {
    return std::visit([](const auto& value) { return line(value); }, record.value());
}

void LoggingAgentTelemetryReporter::report(LoggedRecord record) noexcept {
    // The function is noexcept, so an exception leaving it, for instance from a failed allocation
    // while formatting, would end the process.
    try {
        const auto text = agentTelemetryLine(record);
        const auto& logger = agentTelemetryLogger();
        if (const auto turn = turnOf(record)) {
            // The log call has to sit inside the callback, because the turn's UUID is set as the
            // turn-local value only around it.
            RuvoLoggingCore::LogContext::turnLocal().withValue(
                turn->value().uuidString(), [&] { logger.log(RuvoLoggingCore::LogLevel::info, text); });
        } else {
            logger.log(RuvoLoggingCore::LogLevel::info, text);
        }
    } catch (...) {
        // A line that cannot be written stays unwritten.
    }
}

} // namespace RuvoHarnessAdapter
