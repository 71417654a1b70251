/*
 * Folds chat-completions chunks into text deltas while they arrive and into one assistant message
 * at the end. Each call to `handle` parses one chunk, adds it to the buffers for text, reasoning,
 * tool calls, usage and finish reason, and returns the new text, if there is some. `finish` builds
 * the content blocks from those buffers; `handle` calls it on "[DONE]", and a caller may also do
 * so directly. `done_` lets it produce its message at most once. Chunks must be passed in stream
 * order, because text and tool arguments are joined by appending.
 */
#include <RuvoHarnessGateway/OpenAICompletions/OpenAIStreamAggregator.hpp>

#include <RuvoHarness/Model/OpenAIFinishReason.hpp>
#include <RuvoHarness/Model/ReasoningBlock.hpp>
#include <RuvoHarness/Model/SharedJSONCoders.hpp>
#include <RuvoHarness/Model/StreamCompletion.hpp>
#include <RuvoHarness/Model/TextBlock.hpp>
#include <RuvoHarness/Model/ToolUseBlock.hpp>

#include <Platform/Foundation/JSONDecoder.hpp>
#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/Foundation/Unicode.hpp>

namespace RuvoHarnessGateway {

using RuvoHarness::APIStreamEvent;
using RuvoHarness::JSONValue;
namespace Foundation = Platform::Foundation;

namespace {

// Accepts null and gives null for a null object, a value that is not an object or a missing key,
// so lookups can be nested without a check at each level.
const Foundation::JSONValue* member(const Foundation::JSONValue* object, std::string_view key) {
    const Foundation::JSONObject* members = object ? object->objectValue() : nullptr;
    return members ? members->find(key) : nullptr;
}

const Foundation::JSONText* stringAt(const Foundation::JSONValue* object, std::string_view key) {
    const Foundation::JSONValue* value = member(object, key);
    return value ? value->stringValue() : nullptr;
}

// A number that is not an integer, such as 1.5, or a quoted number counts as absent, so the
// caller's fallback applies to it.
std::optional<std::int64_t> intAt(const Foundation::JSONValue* object, std::string_view key) {
    const Foundation::JSONValue* value = member(object, key);
    if (!value || value->kind() != Foundation::JSONValue::Kind::integer) {
        return std::nullopt;
    }
    return value->intValue();
}

/// An array whose elements are all objects; none otherwise.
const Foundation::JSONArray* objectsAt(const Foundation::JSONValue* object, std::string_view key) {
    const Foundation::JSONValue* value = member(object, key);
    const Foundation::JSONArray* array = value ? value->arrayValue() : nullptr;
    if (!array) {
        return nullptr;
    }
    // One element of another type rejects the whole array, which lets callers read members of the
    // elements without testing them first.
    for (const Foundation::JSONValue& element : *array) {
        if (!element.objectValue()) {
            return nullptr;
        }
    }
    return array;
}

} // namespace

std::vector<APIStreamEvent> OpenAIStreamAggregator::handle(std::string_view data) {
    const std::string_view trimmed =
        Foundation::Unicode::trimming(data, [](char32_t c) { return Foundation::Unicode::isWhitespace(c); });
    // "[DONE]" is not valid JSON, so it must be matched before the parse, which would skip it and
    // leave the message unfinished.
    if (trimmed == "[DONE]") {
        return finish();
    }
    Foundation::JSONValue chunk;
    try {
        chunk = Foundation::JSONReader::read(trimmed);
    } catch (const Platform::Core::Error&) {
        return {};
    }
    if (!chunk.objectValue()) {
        return {};
    }
    // Tested before anything changes state. A null "error", or one that is not an object, does not
    // count as a failure.
    if (const Foundation::JSONValue* error = member(&chunk, "error"); error && error->objectValue()) {
        const auto* message = stringAt(error, "message");
        throw OpenAIAggregatorError::serverError(message ? *message : "Unknown server error");
    }
    // Read before the choices, because a chunk with an empty "choices" array can still carry the
    // totals and returns early further down. New values replace earlier ones; they are not added
    // up.
    if (const Foundation::JSONValue* usage = member(&chunk, "usage"); usage && usage->objectValue()) {
        if (const auto completion = intAt(usage, "completion_tokens")) {
            usage_.outputTokens = *completion;
        }
        usage_.reasoningTokens = intAt(member(usage, "completion_tokens_details"), "reasoning_tokens").value_or(0);
        const Foundation::JSONValue* details = member(usage, "prompt_tokens_details");
        const auto nested = [&](std::string_view key) -> std::int64_t {
            if (!details || !details->objectValue() || !member(details, key)) {
                return 0;
            }
            return intAt(details, key).value_or(0);
        };
        // A top-level count wins over the nested one even when it is 0, since the fallback applies
        // only to an absent count.
        const std::int64_t read = intAt(usage, "cache_read_input_tokens").value_or(nested("cached_tokens"));
        const std::int64_t written =
            intAt(usage, "cache_creation_input_tokens").value_or(nested("cache_creation_tokens"));
        usage_.cacheReadInputTokens = read;
        usage_.cacheCreationInputTokens = written;
        if (const auto prompt = intAt(usage, "prompt_tokens")) {
            // The prompt count includes the cached tokens, so they are taken out: 1000 prompt
            // tokens with 600 read and 100 written leave 300. The floor of 0 covers cache counts
            // that add up to more than the prompt.
            usage_.inputTokens = std::max<std::int64_t>(0, *prompt - read - written);
        }
    }
    if (const auto* model = stringAt(&chunk, "model")) {
        respondingModel_ = *model;
    }
    const Foundation::JSONArray* choices = objectsAt(&chunk, "choices");
    if (!choices || choices->empty()) {
        return {};
    }
    // Later choices in the same chunk are ignored.
    const Foundation::JSONValue* choice = &choices->front();
    // Taken before the delta is checked, so a closing chunk without a delta object still records
    // its reason.
    if (const auto* reason = stringAt(choice, "finish_reason")) {
        finishReason_ = *reason;
    }
    const Foundation::JSONValue* delta = member(choice, "delta");
    if (!delta || !delta->objectValue()) {
        return {};
    }
    // Reasoning is only buffered: it causes no event and first appears in the finished message.
    if (const auto* reasoning = stringAt(delta, "reasoning_content")) {
        reasoningBuffer_ += *reasoning;
    }
    std::vector<APIStreamEvent> events;
    if (const auto* content = stringAt(delta, "content"); content && !content->empty()) {
        contentBuffer_ += *content;
        events.push_back(APIStreamEvent::textDelta(*content));
    }
    if (const Foundation::JSONArray* calls = objectsAt(delta, "tool_calls")) {
        for (const Foundation::JSONValue& call : *calls) {
            // Fragments of one call share an index, and the first one creates the entry. Without
            // an index they go to entry 0. The map's key order is the order in which `finish`
            // emits the calls.
            PartialToolCall& entry = toolCalls_[intAt(&call, "index").value_or(0)];
            if (const auto* id = stringAt(&call, "id"); id && !id->empty()) {
                entry.id = *id;
            }
            if (const Foundation::JSONValue* function = member(&call, "function");
                function && function->objectValue()) {
                if (const auto* name = stringAt(function, "name"); name && !name->empty()) {
                    entry.name = *name;
                }
                // The id and name replace earlier values, but arguments arrive in pieces: `{"a"`
                // followed by `:1}` becomes `{"a":1}`. They are parsed only in `finish`, as a
                // piece alone need not be valid JSON.
                if (const auto* arguments = stringAt(function, "arguments")) {
                    entry.arguments += *arguments;
                }
            }
        }
    }
    return events;
}

std::vector<APIStreamEvent> OpenAIStreamAggregator::finish() {
    if (done_) {
        return {};
    }
    // Set before the steps that can throw, so a further call after a failure returns nothing
    // instead of throwing again.
    done_ = true;
    std::vector<RuvoHarness::ContentBlock> content;
    if (!reasoningBuffer_.empty()) {
        content.emplace_back(RuvoHarness::ReasoningBlock{reasoningBuffer_, "openai.completions", std::nullopt});
    }
    if (!contentBuffer_.empty()) {
        content.emplace_back(RuvoHarness::TextBlock{contentBuffer_});
    }
    for (const auto& [index, call] : toolCalls_) {
        if (call.name.empty()) {
            continue;
        }
        JSONValue::Object input;
        // A call without arguments keeps an empty input object rather than failing to parse.
        if (!call.arguments.empty()) {
            try {
                input = RuvoHarness::defaultJSONDecoder().decode<JSONValue::Object>(call.arguments);
            } catch (const Platform::Core::Error&) {
                // A reply cut off by the token limit can end in the middle of the arguments. Only
                // the unparseable call is dropped; the text and the other calls stay.
                if (finishReason_ == RuvoHarness::OpenAIFinishReason::length) {
                    continue;
                }
                throw OpenAIAggregatorError::invalidToolArguments(
                    "tool_call[" + call.name + "] arguments unparseable (" + std::to_string(call.arguments.size()) +
                    " bytes); finish_reason=" + finishReason_.value_or("nil"));
            }
        }
        content.emplace_back(RuvoHarness::ToolUseBlock{call.id, std::move(input), call.name});
    }
    const RuvoHarness::StreamCompletion completion(
        RuvoHarness::ConversationMessage(RuvoHarness::ConversationMessage::Role::assistant, std::move(content)), usage_,
        finishReason_, respondingModel_);
    std::vector<APIStreamEvent> events;
    events.push_back(
        APIStreamEvent::messageComplete(completion.stampedMessage(model_, requestID_), usage_, finishReason_));
    return events;
}

} // namespace RuvoHarnessGateway
