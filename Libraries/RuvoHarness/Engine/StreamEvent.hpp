/*
 * Carries one turn event as a variant of small payload structs, so an event holds exactly the data
 * of its kind. A producer builds it through a static factory or straight from a payload struct; a
 * consumer branches on kind() and reads the data with as() or payload(). The kind is not stored:
 * it is the position of the payload in the variant, which ties the Case list to the Payload list.
 */
#pragma once

#include <RuvoHarness/Model/ConversationMessage.hpp>
#include <RuvoHarness/Model/JSONValue.hpp>
#include <RuvoHarness/Model/ToolResultBlock.hpp>
#include <RuvoHarness/Model/UsageSnapshot.hpp>
#include <RuvoHarness/Tools/ToolExecutionProgress.hpp>

#include <Platform/Foundation/UUID.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace RuvoHarness {

/// One event of a running turn, in the order the turn produces them; the stream ends when the turn does.
class StreamEvent {
public:
    /// A notice for the user: a stop reason that came with tool uses, a failed compaction.
    struct Status {
        std::string text;
        friend bool operator==(const Status&, const Status&) = default;
    };
    /// A model request is about to stream, or a turn-limit seal follows.
    struct AssistantMessageStarted {
        // Sent ahead of the message itself, so a consumer has an ID before the first text arrives.
        Platform::Foundation::UUID messageID;
        friend bool operator==(const AssistantMessageStarted&, const AssistantMessageStarted&) = default;
    };
    // Carries no message ID, so a consumer has to attach the text by its place in the stream.
    struct AssistantTextDelta {
        std::string text;
        friend bool operator==(const AssistantTextDelta&, const AssistantTextDelta&) = default;
    };
    // The id is that of the tool use being run. The progress and completion events repeat it,
    // which lets a consumer match them when several calls are in flight or share a tool name.
    struct ToolExecutionStarted {
        std::string id;
        std::string name;
        JSONValue::Object input;
        friend bool operator==(const ToolExecutionStarted&, const ToolExecutionStarted&) = default;
    };
    struct ToolExecutionProgressed {
        std::string id;
        std::string name;
        ToolExecutionProgress progress;
        friend bool operator==(const ToolExecutionProgressed&, const ToolExecutionProgressed&) = default;
    };
    // Also reports calls that were refused, failed or cancelled: the result block is built from
    // the call's outcome, whatever that was.
    struct ToolExecutionCompleted {
        std::string id;
        std::string name;
        ToolResultBlock result;
        friend bool operator==(const ToolExecutionCompleted&, const ToolExecutionCompleted&) = default;
    };
    /// Every assistant message the turn finishes, seals included (a seal's usage is zero).
    struct AssistantMessageComplete {
        ConversationMessage message;
        UsageSnapshot usage;
        friend bool operator==(const AssistantMessageComplete&, const AssistantMessageComplete&) = default;
    };
    // Both counts are in tokens, before and after, so their difference is what compaction saved.
    struct CompactionProgress {
        std::int64_t originalTokens = 0;
        std::int64_t newTokens = 0;
        friend bool operator==(const CompactionProgress&, const CompactionProgress&) = default;
    };
    /// The provider client's notice that it tries the call again.
    struct Retry {
        std::string message;
        std::int64_t attempt = 0;
        std::int64_t maxAttempts = 0;
        double delaySeconds = 0;
        // The delay is a double and is compared exactly, so two notices that differ by a rounding
        // error are unequal.
        friend bool operator==(const Retry&, const Retry&) = default;
    };
    /// Sent once, last, by an interrupted turn.
    struct Interrupted {
        std::string reason;
        bool force = false;
        friend bool operator==(const Interrupted&, const Interrupted&) = default;
    };
    /// Never sent by the engine: a failed turn ends its stream with the error instead.
    struct Error {
        // None of the factories below builds this payload; it gets into an event through the
        // converting constructor.
        std::string message;
        friend bool operator==(const Error&, const Error&) = default;
    };

    // The order must match the alternatives of Payload one for one, because kind() casts the
    // variant index to this type. For example ToolExecutionProgressed is alternative 4 and
    // toolExecutionProgress has the value 4. Inserting or moving an entry in one list alone would
    // mislabel the events after it without a compile error.
    enum class Case {
        status,
        assistantMessageStarted,
        assistantTextDelta,
        toolExecutionStarted,
        toolExecutionProgress,
        toolExecutionCompleted,
        assistantMessageComplete,
        compactionProgress,
        retry,
        interrupted,
        error
    };

    using Payload =
        std::variant<Status, AssistantMessageStarted, AssistantTextDelta, ToolExecutionStarted, ToolExecutionProgressed,
                     ToolExecutionCompleted, AssistantMessageComplete, CompactionProgress, Retry, Interrupted, Error>;

    // The constructor is implicit, which is what lets the factories return a bare payload struct.
    // The constraint takes types the variant cannot hold out of overload resolution, so a wrong
    // type fails at the call instead of inside the variant.
    template <typename Event>
    requires std::constructible_from<Payload, Event> StreamEvent(Event event) : payload_(std::move(event)) {}

    // The factories take text and other large payloads by value and move them on, so a caller that
    // passes a temporary or a moved value pays for no extra copy.
    [[nodiscard]] static StreamEvent status(std::string text) { return Status{std::move(text)}; }
    [[nodiscard]] static StreamEvent assistantMessageStarted(Platform::Foundation::UUID messageID) {
        return AssistantMessageStarted{messageID};
    }
    [[nodiscard]] static StreamEvent assistantTextDelta(std::string text) {
        return AssistantTextDelta{std::move(text)};
    }
    [[nodiscard]] static StreamEvent toolExecutionStarted(std::string id, std::string name, JSONValue::Object input) {
        return ToolExecutionStarted{std::move(id), std::move(name), std::move(input)};
    }
    // The factory and the case share one name, while the payload struct is called
    // ToolExecutionProgressed; as() needs the struct's name.
    [[nodiscard]] static StreamEvent toolExecutionProgress(std::string id, std::string name,
                                                           ToolExecutionProgress progress) {
        return ToolExecutionProgressed{std::move(id), std::move(name), std::move(progress)};
    }
    [[nodiscard]] static StreamEvent toolExecutionCompleted(std::string id, std::string name, ToolResultBlock result) {
        return ToolExecutionCompleted{std::move(id), std::move(name), std::move(result)};
    }
    [[nodiscard]] static StreamEvent assistantMessageComplete(ConversationMessage message, UsageSnapshot usage) {
        return AssistantMessageComplete{std::move(message), usage};
    }
    [[nodiscard]] static StreamEvent compactionProgress(std::int64_t originalTokens, std::int64_t newTokens) {
        return CompactionProgress{originalTokens, newTokens};
    }
    [[nodiscard]] static StreamEvent retry(std::string message, std::int64_t attempt, std::int64_t maxAttempts,
                                           double delaySeconds) {
        return Retry{std::move(message), attempt, maxAttempts, delaySeconds};
    }
    [[nodiscard]] static StreamEvent interrupted(std::string reason, bool force) {
        return Interrupted{std::move(reason), force};
    }

    [[nodiscard]] Case kind() const { return static_cast<Case>(payload_.index()); }
    // The reference points into this event and is valid only as long as the event lives and is not
    // assigned to; the same holds for the pointer from as().
    [[nodiscard]] const Payload& payload() const { return payload_; }
    /// The payload of case `Event`; null for any other case.
    template <typename Event> [[nodiscard]] const Event* as() const { return std::get_if<Event>(&payload_); }

    // Two events are equal only if they hold the same alternative with equal fields: a status "x"
    // and a text delta "x" differ.
    friend bool operator==(const StreamEvent&, const StreamEvent&) = default;

private:
    Payload payload_;
};

} // namespace RuvoHarness
