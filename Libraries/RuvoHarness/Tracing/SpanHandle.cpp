/*
 * Writes attributes, events, status and the end to one tracing span, and turns conversation
 * content into size-limited JSON for them. Messages pass from partObject through messageJSON to
 * messagesJSON, which joins as many whole messages as fit; other JSON goes through encodeCore and
 * capJSON. Encoding failures come back as nullopt, and the recording methods then leave out that
 * attribute instead of throwing. Attributes and status must be written before the span is ended.
 */
#include <RuvoHarness/Tracing/SpanHandle.hpp>

#include <RuvoHarness/Tracing/GenAiEventNames.hpp>
#include <RuvoHarness/Tracing/GenAiInferenceAttrs.hpp>
#include <RuvoHarness/Tracing/SpanAttributes.hpp>

#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/JSONEncoder.hpp>
#include <Platform/Foundation/JSONWriter.hpp>

#include <algorithm>
#include <utility>
#include <vector>

namespace RuvoHarness {
namespace {

namespace Foundation = Platform::Foundation;
using Platform::Tracing::Attributes;
using Platform::Tracing::SpanStatus;

// Shared by the encoder and the writer, so both steps of an encoding follow the same settings.
// Compact output also leaves more of the byte cap for content.
constexpr Foundation::JSONEncodingOptions tracingOptions{
    .prettyPrinted = false, .sortedKeys = false, .escapesSlashes = false};

// The static is built once on first use, and C++ makes that initialization thread-safe, which
// matters because handles are used from several threads.
const Foundation::JSONEncoder& tracingEncoder() {
    static const Foundation::JSONEncoder encoder(tracingOptions);
    return encoder;
}

// Turns a writer exception into nullopt, so that a value which cannot be written costs one
// attribute and does not disturb the traced work.
std::optional<std::string> write(const Foundation::JSONValue& value) {
    try {
        return Foundation::JSONWriter::write(value, tracingOptions);
    } catch (...) {
        return std::nullopt;
    }
}

/// Harness JSON as the core's value; throws what the encoder throws (a non-finite number).
Foundation::JSONValue coreValue(const JSONValue& value) {
    return tracingEncoder().encodeToValue(value);
}

// The conversion sits inside the try as well, since coreValue can throw before write is reached.
std::optional<std::string> encodeCore(const JSONValue& value) {
    try {
        return write(coreValue(value));
    } catch (...) {
        return std::nullopt;
    }
}

/// JSON within the cap unchanged; longer JSON truncated and then written as a JSON string, so it stays JSON.
std::string capJSON(std::string json) {
    if (json.size() <= SpanHandle::maxContentBytes) {
        return json;
    }
    // JSON of 20000 bytes keeps about its first 16384, gains "…[truncated 3616B]" and is then
    // quoted. Marker, quotes and escapes come on top, so the result is longer than the cap.
    std::string truncated = SpanHandle::truncate(json);
    if (auto quoted = write(Foundation::JSONValue(truncated))) {
        return std::move(*quoted);
    }
    return truncated;
}

// The platform's own errors are described by description(), other exceptions by what(). The
// dynamic_cast looks at the thrown object's real type, so the error must be passed by reference,
// not sliced.
std::string describe(const std::exception& error) {
    if (const auto* ours = dynamic_cast<const Platform::Core::Error*>(&error)) {
        return ours->description();
    }
    return error.what();
}

// Joins the reason and its metadata into one string: reason "r" with b=2 and a=1 gives "r(a=1,
// b=2)". Without metadata the parentheses are left out.
std::string sealReason(const TurnSealBlock& seal) {
    std::string reason = seal.reason.rawValue;
    if (seal.meta.empty()) {
        return reason;
    }
    reason += '(';
    bool first = true;
    for (const auto& [key, value] : seal.meta) { // a std::map: ascending key order
        if (!first) {
            reason += ", ";
        }
        first = false;
        reason += key;
        reason += '=';
        reason += value;
    }
    reason += ')';
    return reason;
}

/// Throws when a tool input cannot be encoded, which fails the whole message.
Foundation::JSONValue partObject(const ContentBlock& block) {
    using Foundation::JSONObject;
    // The return type is spelled out so that the lambda yields the same type for every block kind.
    return block.visit([](const auto& payload) -> Foundation::JSONValue {
        using Block = std::decay_t<decltype(payload)>;
        if constexpr (std::is_same_v<Block, TextBlock>) {
            return JSONObject{{"type", "text"}, {"content", SpanHandle::truncate(payload.text)}};
        } else if constexpr (std::is_same_v<Block, ToolUseBlock>) {
            // Arguments stay nested JSON while they fit: input that encodes to 16384 bytes is kept
            // as it is, while 16385 bytes become a string ending in "…[truncated 1B]". If the
            // trial write fails, the value is kept and the write of the whole message decides.
            Foundation::JSONValue input = coreValue(JSONValue(payload.input));
            Foundation::JSONValue arguments;
            const auto json = write(input);
            if (json && json->size() > SpanHandle::maxContentBytes) {
                arguments = SpanHandle::truncate(*json);
            } else {
                arguments = std::move(input);
            }
            return JSONObject{
                {"type", "tool_call"}, {"id", payload.id}, {"name", payload.name}, {"arguments", std::move(arguments)}};
        } else if constexpr (std::is_same_v<Block, ToolResultBlock>) {
            return JSONObject{{"type", "tool_call_response"},
                              {"id", payload.toolUseId},
                              {"content", SpanHandle::truncate(payload.content())},
                              {"is_error", payload.isError()}};
        } else if constexpr (std::is_same_v<Block, ReasoningBlock>) {
            return JSONObject{{"type", "reasoning"},
                              {"wireFormat", payload.wireFormat},
                              {"content", SpanHandle::truncate(payload.text)}};
        } else if constexpr (std::is_same_v<Block, TurnSealBlock>) {
            return JSONObject{{"type", "turn_seal"}, {"reason", sealReason(payload)}};
        } else if constexpr (std::is_same_v<Block, SkillBlock>) {
            return JSONObject{{"type", "skill"}, {"name", payload.name()}};
        } else if constexpr (std::is_same_v<Block, FileReferenceBlock>) {
            return JSONObject{{"type", "file_reference"}, {"url", payload.ref.url().absoluteString()}};
        } else if constexpr (std::is_same_v<Block, BinaryReferenceBlock>) {
            // A missing MIME type is written as an empty string, so the key is present on each
            // binary reference.
            return JSONObject{{"type", "binary_reference"},
                              {"mime_type", payload.mimeType.value_or("")},
                              {"url", payload.ref.url().absoluteString()}};
        } else if constexpr (std::is_same_v<Block, CompactionSummaryBlock>) {
            return JSONObject{{"type", "compaction_summary"}, {"content", SpanHandle::truncate(payload.text())}};
        } else {
            // A block type added to ContentBlock without a branch above stops compilation here
            // instead of being recorded as unknown.
            static_assert(std::is_same_v<Block, UnknownBlock>);
            return JSONObject{{"type", payload.kind}, {"content", SpanHandle::truncate(payload.payload)}};
        }
    });
}

// Encodes one message, all or nothing: a part that throws discards the parts already built. A role
// other than assistant is written as "user".
std::optional<std::string> messageJSON(const ConversationMessage& message,
                                       std::optional<std::string_view> finishReason) {
    try {
        Foundation::JSONArray parts;
        parts.reserve(message.content.size());
        for (const ContentBlock& block : message.content) {
            parts.push_back(partObject(block));
        }
        Foundation::JSONObject object{
            {"role", message.role == ConversationMessage::Role::assistant ? "assistant" : "user"},
            {"parts", std::move(parts)}};
        if (finishReason) {
            object.insertOrAssign("finish_reason", std::string(*finishReason));
        }
        return write(std::move(object));
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

// The span must not be null, because the methods below use it without a check. Ownership is
// shared, so the span lives at least as long as the handle.
SpanHandle::SpanHandle(std::shared_ptr<Platform::Tracing::Span> span, std::optional<std::string> conversationID)
    : span_(std::move(span)), conversationID_(std::move(conversationID)) {}

void SpanHandle::set(std::string_view key, std::string value) const {
    span_->setAttribute(key, std::move(value));
}
void SpanHandle::set(std::string_view key, bool value) const {
    span_->setAttribute(key, value);
}
// The integral `set` template casts to 64 bits and lands here, so sizes, counts and token numbers
// all become signed 64-bit attributes.
void SpanHandle::setInteger(std::string_view key, std::int64_t value) const {
    span_->setAttribute(key, value);
}

void SpanHandle::event(std::string_view name) const {
    span_->addEvent(name);
}
void SpanHandle::ok() const {
    span_->setStatus(SpanStatus::ok());
}
void SpanHandle::end() const {
    span_->end();
}

// The status has to come first, since the span ignores calls made after its end.
void SpanHandle::endOk() const {
    ok();
    end();
}

void SpanHandle::recordErrorDescription(std::string description) const {
    Attributes attributes;
    // The description is copied here and moved only into the status below; moving it here would
    // leave the status without its text.
    attributes.set("exception.message", description);
    span_->addEvent("exception", std::move(attributes));
    span_->setStatus(SpanStatus::error(std::move(description)));
}

void SpanHandle::recordError(const std::exception& error) const {
    recordErrorDescription(describe(error));
}
// An exception_ptr may hold something not derived from std::exception, so it cannot go through the
// local describe. This is the path RHTracer::withSpan takes for errors other than cancellation.
void SpanHandle::recordError(const std::exception_ptr& error) const {
    recordErrorDescription(Platform::Core::describe(error));
}

void SpanHandle::endError(const std::exception& error) const {
    recordError(error);
    end();
}

void SpanHandle::endError(const std::exception_ptr& error) const {
    recordError(error);
    end();
}

void SpanHandle::setChatRequest(std::string_view model) const {
    set(SpanAttributes::genAiOperationName, "chat");
    set(SpanAttributes::genAiRequestModel, model);
}

void SpanHandle::setGenAiRequest(std::string_view system, std::string_view model, std::int64_t maxTokens,
                                 std::string_view operation) const {
    set(SpanAttributes::genAiSystem, system);
    set(SpanAttributes::genAiOperationName, operation);
    set(SpanAttributes::genAiRequestModel, model);
    set(SpanAttributes::genAiRequestMaxTokens, maxTokens);
}

void SpanHandle::setGenAiUsage(const UsageSnapshot& usage) const {
    set(SpanAttributes::genAiUsageInputTokens, usage.inputTokens);
    set(SpanAttributes::genAiUsageOutputTokens, usage.outputTokens);
    if (usage.cacheReadInputTokens > 0) {
        set(SpanAttributes::genAiUsageCacheReadTokens, usage.cacheReadInputTokens);
    }
    if (usage.cacheCreationInputTokens > 0) {
        set(SpanAttributes::genAiUsageCacheWriteTokens, usage.cacheCreationInputTokens);
    }
}

void SpanHandle::recordInputMessages(std::span<const ConversationMessage> messages) const {
    if (auto json = messagesJSON(messages, std::nullopt)) {
        set(GenAiInferenceAttrs::inputMessages, std::move(*json));
    }
}

void SpanHandle::recordOutputMessage(const ConversationMessage& message,
                                     std::optional<std::string_view> finishReason) const {
    // Views the single message as a span of length one. As the newest message it is kept even when
    // it is larger than the cap.
    if (auto json = messagesJSON(std::span(&message, 1), finishReason)) {
        set(GenAiInferenceAttrs::outputMessages, std::move(*json));
    }
}

void SpanHandle::recordToolCall(const ToolUseBlock& call) const {
    set(SpanAttributes::genAiOperationName, "execute_tool");
    set(SpanAttributes::genAiToolName, call.name);
    set(SpanAttributes::genAiToolCallId, call.id);
    // Name and call id are already set, so arguments that cannot be encoded lose only their size
    // and text. The size is read before capJSON takes the string over.
    if (auto json = encodeJSON(JSONValue(call.input))) {
        set(SpanAttributes::toolInputSize, json->size());
        set(SpanAttributes::genAiToolCallArguments, capJSON(std::move(*json)));
    }
}

void SpanHandle::recordToolResult(const ToolOutcome& outcome) const {
    // Held in a local so that the size describes the full text while the attribute gets the
    // truncated one.
    const std::string content = outcome.content();
    set(SpanAttributes::toolOutputSize, content.size());
    set(SpanAttributes::genAiToolCallResult, truncate(content));
    switch (outcome.status.kind()) {
    case ToolOutcome::Status::Case::success:
        ok();
        break;
    case ToolOutcome::Status::Case::cancelled:
        set(SpanAttributes::errorType, "cancelled");
        // A cancelled tool gives an error status, unlike a CancellationError leaving
        // RHTracer::withSpan, which keeps the status as it was.
        span_->setStatus(SpanStatus::error("cancelled"));
        break;
    case ToolOutcome::Status::Case::failure: {
        // The dereference relies on the kind just tested: this case is reached only for a failure.
        const ToolResultFailure& failure = *outcome.status.ifFailure();
        set(SpanAttributes::errorType, failure.kind().rawValue);
        // The message is capped here, whereas recordErrorDescription passes its text on at full
        // length.
        span_->setStatus(SpanStatus::error(truncate(failure.message())));
        break;
    }
    }
}

// Collects each input independently, so one that cannot be encoded does not hold back the others.
// The output message carries no finish reason here.
void SpanHandle::recordInferenceOperationDetails(std::span<const ConversationMessage> inputMessages,
                                                 const ConversationMessage* outputMessage,
                                                 std::optional<std::string_view> systemPrompt,
                                                 std::span<const JSONValue> toolDefinitions) const {
    Attributes attributes;
    if (auto json = messagesJSON(inputMessages, std::nullopt)) {
        attributes.set(GenAiInferenceAttrs::inputMessages, std::move(*json));
    }
    if (outputMessage) {
        if (auto json = messagesJSON(std::span(outputMessage, 1), std::nullopt)) {
            attributes.set(GenAiInferenceAttrs::outputMessages, std::move(*json));
        }
    }
    // An empty prompt is treated like an absent one.
    if (systemPrompt && !systemPrompt->empty()) {
        const Foundation::JSONArray instructions{
            Foundation::JSONObject{{"type", "text"}, {"content", std::string(*systemPrompt)}}};
        if (auto json = write(instructions)) {
            // The cap applies to the encoded array, not to the prompt: a prompt of 16384 bytes
            // already exceeds it through the surrounding JSON and is recorded as one quoted string
            // instead of an array.
            attributes.set(GenAiInferenceAttrs::systemInstructions, capJSON(std::move(*json)));
        }
    }
    if (!toolDefinitions.empty()) {
        if (auto json = encodeCore(JSONValue(JSONValue::Array(toolDefinitions.begin(), toolDefinitions.end())))) {
            attributes.set(GenAiInferenceAttrs::toolDefinitions, capJSON(std::move(*json)));
        }
    }
    // An empty message list still encodes to "[]" and counts as an attribute, so the event is
    // skipped only when the input messages failed to encode and nothing else was recorded.
    if (!attributes.empty()) {
        span_->addEvent(GenAiEventNames::inferenceOperationDetails, std::move(attributes));
    }
}

std::optional<Platform::Tracing::SpanContext> SpanHandle::recordedContext() const {
    // A span can record without being sampled, so both conditions are checked before its context
    // is handed out.
    if (span_->isRecording() && span_->context().isSampled()) {
        return span_->context();
    }
    return std::nullopt;
}

std::optional<std::string> SpanHandle::encodeJSON(const JSONValue& value) {
    return encodeCore(value);
}

std::string SpanHandle::truncate(std::string_view text) {
    if (text.size() <= maxContentBytes) {
        return std::string(text);
    }
    std::size_t keep = maxContentBytes;
    // Find where the last character before the cut starts; when it runs past the cut, it is replaced.
    std::size_t lead = keep;
    // Steps back over continuation bytes (10xxxxxx) until text[lead - 1] is the byte that starts
    // the last character. Three steps are enough, because a UTF-8 character has at most three such
    // bytes.
    while (lead > 0 && keep - lead < 3 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80) {
        --lead;
    }
    bool cutCharacter = false;
    if (lead > 0) {
        const auto first = static_cast<unsigned char>(text[lead - 1]);
        const std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
        // A three-byte character starting at 16383 would end at 16386, past the cut at 16384, so
        // 16383 bytes are kept and U+FFFD follows. A two-byte character starting at 16382 ends
        // exactly at the cut and stays whole.
        if (first >= 0xC0 && (lead - 1) + length > keep) {
            keep = lead - 1;
            cutCharacter = true;
        }
    }
    std::string result(text.substr(0, keep));
    if (cutCharacter) {
        result += "\xEF\xBF\xBD";
    }
    result += "\xE2\x80\xA6[truncated ";
    // The number counts from the cap, not from the adjusted cut: a text of 16386 bytes gives
    // "[truncated 2B]".
    result += std::to_string(text.size() - maxContentBytes);
    result += "B]";
    return result;
}

// Walks from newest to oldest and puts the finish reason on each message it encodes, so pass one
// only with a single message. An empty list gives "[]".
std::optional<std::string> SpanHandle::messagesJSON(std::span<const ConversationMessage> messages,
                                                    std::optional<std::string_view> finishReason) {
    std::vector<std::string> kept;
    // Starts at 2 for the brackets; each message after the first adds 1 for its comma.
    std::size_t size = 2;
    for (auto message = messages.rbegin(); message != messages.rend(); ++message) {
        auto json = messageJSON(*message, finishReason);
        if (!json) {
            return std::nullopt;
        }
        // With encoded sizes of 10000, 6000 and 500 from newest to oldest, the total goes from
        // 10002 to 16003, and 16504 would pass 16384, so two are kept. Stopping at the first
        // misfit keeps the recorded messages consecutive, even if an older one would be small
        // enough.
        if (!kept.empty() && size + json->size() + 1 > maxContentBytes) {
            break;
        }
        size += json->size() + (kept.empty() ? 0 : 1);
        kept.push_back(std::move(*json));
    }
    std::string result;
    result.reserve(size);
    result += '[';
    // The messages were gathered newest first, so a second reversal restores conversation order.
    for (auto json = kept.rbegin(); json != kept.rend(); ++json) {
        if (json != kept.rbegin()) {
            result += ',';
        }
        result += *json;
    }
    result += ']';
    return result;
}

} // namespace RuvoHarness
