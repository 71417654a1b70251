#pragma once

#include <RuvoHarness/Model/ConversationMessage.hpp>
#include <RuvoHarness/Model/JSONValue.hpp>
#include <RuvoHarness/Model/ToolUseBlock.hpp>
#include <RuvoHarness/Model/UsageSnapshot.hpp>
#include <RuvoHarness/Tools/ToolOutcome.hpp>

#include <Platform/Tracing/Span.hpp>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace RuvoHarness {

/// One started span and the conversation it belongs to: the one place where harness spans are annotated and
/// ended. Shared by whoever holds it (`std::shared_ptr<const SpanHandle>`) and usable from several threads at once;
/// it keeps no state beyond its two fields, so calls after the end reach the span, which ignores them.
class SpanHandle {
public:
    /// The cap, in UTF-8 bytes, on recorded content: message JSON, tool arguments, results and failure messages,
    /// system instructions and tool definitions. Values given to `set` and error descriptions are not capped.
    static constexpr std::size_t maxContentBytes = 16384;

    SpanHandle(std::shared_ptr<Platform::Tracing::Span> span, std::optional<std::string> conversationID);

    [[nodiscard]] const std::shared_ptr<Platform::Tracing::Span>& span() const { return span_; }
    /// Written as "gen_ai.conversation.id" when the span started; handed on to spans started under it.
    [[nodiscard]] const std::optional<std::string>& conversationID() const { return conversationID_; }

    void set(std::string_view key, std::string value) const;
    void set(std::string_view key, std::string_view value) const { set(key, std::string(value)); }
    void set(std::string_view key, const char* value) const { set(key, std::string(value)); }
    void set(std::string_view key, bool value) const;
    template <std::integral I>
    requires(!std::same_as<I, bool>) void set(std::string_view key, I value) const {
        setInteger(key, static_cast<std::int64_t>(value));
    }

    /// An event without attributes.
    void event(std::string_view name) const;
    /// Status OK; the span stays open.
    void ok() const;
    /// Ends the span and leaves its status as it is.
    void end() const;
    void endOk() const;
    /// The event "exception" with "exception.message" = the error's description, then an error status with it.
    void recordError(const std::exception& error) const;
    void recordError(const std::exception_ptr& error) const;
    void endError(const std::exception& error) const;
    void endError(const std::exception_ptr& error) const;

    /// "gen_ai.operation.name" = "chat", then "gen_ai.request.model".
    void setChatRequest(std::string_view model) const;
    /// "gen_ai.system", "gen_ai.operation.name", "gen_ai.request.model", "gen_ai.request.max_tokens", in that order.
    void setGenAiRequest(std::string_view system, std::string_view model, std::int64_t maxTokens,
                         std::string_view operation = "chat") const;
    /// Input and output tokens always; each cache count only when above 0; reasoning tokens never.
    void setGenAiUsage(const UsageSnapshot& usage) const;
    /// "gen_ai.input.messages", unless the messages cannot be encoded.
    void recordInputMessages(std::span<const ConversationMessage> messages) const;
    /// "gen_ai.output.messages" from the one message, with the finish reason on it when given.
    void recordOutputMessage(const ConversationMessage& message, std::optional<std::string_view> finishReason) const;
    /// The operation "execute_tool", the tool's name and call id, and its arguments with their full size.
    void recordToolCall(const ToolUseBlock& call) const;
    /// The result text and its full size, then the status by the outcome; the span stays open.
    void recordToolResult(const ToolOutcome& outcome) const;
    /// One "gen_ai.client.inference.operation.details" event with whatever of the inputs can be recorded; no span
    /// attribute. `outputMessage` is null when there is none.
    void recordInferenceOperationDetails(std::span<const ConversationMessage> inputMessages,
                                         const ConversationMessage* outputMessage,
                                         std::optional<std::string_view> systemPrompt,
                                         std::span<const JSONValue> toolDefinitions) const;

    /// The span's context while it records and is sampled; none otherwise (always none without a provider).
    [[nodiscard]] std::optional<Platform::Tracing::SpanContext> recordedContext() const;

    /// Compact JSON with "/" unescaped and keys in no fixed order; none when it cannot be written.
    [[nodiscard]] static std::optional<std::string> encodeJSON(const JSONValue& value);
    /// At most `maxContentBytes` of UTF-8, a character cut in two becoming U+FFFD, then "…[truncated <n>B]" with
    /// the number of bytes cut; shorter text unchanged.
    [[nodiscard]] static std::string truncate(std::string_view text);
    /// The message JSON: one object per message with its role, parts and finish reason, keeping the newest
    /// messages that fit into `maxContentBytes` and always the newest one; none when one of them cannot be encoded.
    [[nodiscard]] static std::optional<std::string> messagesJSON(std::span<const ConversationMessage> messages,
                                                                 std::optional<std::string_view> finishReason);

private:
    void setInteger(std::string_view key, std::int64_t value) const;
    void recordErrorDescription(std::string description) const;

    std::shared_ptr<Platform::Tracing::Span> span_;
    std::optional<std::string> conversationID_;
};

} // namespace RuvoHarness
