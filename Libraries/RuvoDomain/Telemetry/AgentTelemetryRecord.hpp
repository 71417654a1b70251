#pragma once

#include <RuvoDomain/Cards/ConfirmationCard.hpp>
#include <RuvoDomain/Chat/ReplyFeedback.hpp>
#include <RuvoDomain/Phantom.hpp>
#include <RuvoDomain/Telemetry/CardAnswer.hpp>
#include <RuvoDomain/Telemetry/CleanModule.hpp>
#include <RuvoDomain/Telemetry/CleanResult.hpp>
#include <RuvoDomain/Telemetry/CompactionMethod.hpp>
#include <RuvoDomain/Telemetry/TelemetryModelName.hpp>
#include <RuvoDomain/Telemetry/TelemetrySessionID.hpp>
#include <RuvoDomain/Telemetry/TelemetryToken.hpp>
#include <RuvoDomain/Telemetry/TelemetryToolName.hpp>
#include <RuvoDomain/Telemetry/ToolCallOutcome.hpp>
#include <RuvoDomain/Telemetry/TurnErrorClass.hpp>
#include <RuvoDomain/Telemetry/TurnOutcome.hpp>
#include <RuvoDomain/Turn/ChatRequestSource.hpp>

#include <Platform/Foundation/Date.hpp>

#include <cstdint>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

namespace RuvoDomain {

/// What the assistant reports about its work: one of seven plain records of numbers, dates, identifiers and
/// vocabulary values, never free text. Records are equatable only; they have no hash and no JSON form.
/// Durations and waits are seconds; counts and sizes are signed 64-bit.
class AgentTelemetryRecord {
public:
    using Date = Platform::Foundation::Date;
    using TurnID = Phantom<TurnEvent, UUID>;
    using Seconds = double;

    /// Where a record belongs.
    struct Scope {
        TelemetrySessionID session;
        TurnID turn;

        friend bool operator==(const Scope&, const Scope&) = default;
    };

    /// One finished turn.
    struct Turn {
        Scope scope;
        Date startedAt;
        Seconds duration;
        TurnOutcome outcome;
        std::optional<TurnErrorClass> errorClass;
        /// From the start of the turn to the first streamed text; absent when none was streamed.
        std::optional<Seconds> timeToFirstToken;
        std::int64_t modelCalls;
        std::int64_t toolCalls;
        std::optional<TelemetryToken> workflow;
        std::optional<ChatRequestSource> source;
        /// The turn's ordinal within its chat.
        std::int64_t index;
        /// In characters.
        std::int64_t promptLength;
        /// In characters.
        std::int64_t replyLength;
        std::optional<std::int64_t> contextTokens;
        std::optional<std::int64_t> contextWindow;
        /// The version of the system prompt used.
        std::optional<TelemetryToken> promptVersion;

        friend bool operator==(const Turn&, const Turn&) = default;
    };

    /// One request to the model, with its retries.
    struct ModelCall {
        std::optional<Scope> scope;
        Date startedAt;
        Seconds duration;
        bool failed;
        std::optional<TelemetryModelName> requestedModel;
        std::optional<TelemetryToken> finishReason;
        std::int64_t inputTokens;
        std::int64_t outputTokens;
        std::int64_t cacheReadTokens;
        std::int64_t cacheWriteTokens;
        std::int64_t attempts;
        /// HTTP status of the last failed attempt.
        std::optional<std::int64_t> lastFailureStatus;
        /// The call was the summarising call of a compaction.
        bool summarizes;

        friend bool operator==(const ModelCall&, const ModelCall&) = default;
    };

    /// One tool call.
    struct ToolCall {
        std::optional<Scope> scope;
        Date startedAt;
        Seconds duration;
        TelemetryToolName tool;
        ToolCallOutcome outcome;
        std::optional<std::int64_t> inputBytes;
        std::optional<std::int64_t> resultBytes;
        /// The reason code attached to the outcome.
        std::optional<TelemetryToken> reason;
        /// The names of the call's arguments, in order.
        std::vector<TelemetryToken> argumentKeys;
        bool repeatsPrevious;

        friend bool operator==(const ToolCall&, const ToolCall&) = default;
    };

    /// One shortening of the conversation.
    struct Compaction {
        std::optional<Scope> scope;
        Date startedAt;
        Seconds duration;
        CompactionMethod method;
        std::int64_t tokensBefore;
        std::int64_t tokensAfter;

        friend bool operator==(const Compaction&, const Compaction&) = default;
    };

    /// The user answered a confirmation card.
    struct CardAnswered {
        TurnID turn;
        Date at;
        ConfirmationCard::Kind card;
        CardAnswer answer;
        /// From showing the card to the answer.
        Seconds wait;

        friend bool operator==(const CardAnswered&, const CardAnswered&) = default;
    };

    /// A cleanup started from a confirmation card ended.
    struct CleanFinished {
        TurnID turn;
        Date at;
        CleanResult result;
        /// Mapped from the card's module word with `cleanModule(_:)`.
        CleanModule module;
        Seconds duration;
        std::int64_t freedBytes;
        std::int64_t failedRows;
        bool isRetry;

        friend bool operator==(const CleanFinished&, const CleanFinished&) = default;
    };

    /// The user rated a reply.
    struct ReplyRated {
        std::optional<TelemetrySessionID> session;
        TurnID turn;
        Date at;
        ReplyFeedback feedback;

        friend bool operator==(const ReplyRated&, const ReplyRated&) = default;
    };

    enum class Case { turn, modelCall, toolCall, compaction, cardAnswered, cleanFinished, replyRated };
    using Value = std::variant<Turn, ModelCall, ToolCall, Compaction, CardAnswered, CleanFinished, ReplyRated>;

    /// Wraps a record in its case, so a record passes wherever an `AgentTelemetryRecord` is expected.
    template <typename Record>
    requires std::is_constructible_v<Value, Record> AgentTelemetryRecord(Record record)
        : value_(std::move(record)) {} // NOLINT(google-explicit-constructor)

    [[nodiscard]] Case kind() const { return static_cast<Case>(value_.index()); }
    [[nodiscard]] const Value& value() const { return value_; }

    friend bool operator==(const AgentTelemetryRecord&, const AgentTelemetryRecord&) = default;

private:
    Value value_;
};

} // namespace RuvoDomain
