/*
 * Folds the typed events of one responses stream into text deltas and a single finished message.
 * `handle` dispatches on the event type and keeps a partial item per item id in `items_`, filled
 * by the added, delta and done events. A completed or incomplete response then supplies usage,
 * status and the full output, which overrides what was streamed, and leads straight into `finish`.
 * `finish` orders the items, builds the content blocks and derives the stop reason; `done_` keeps
 * it from doing so twice. Error and failed events are thrown.
 */
#include <RuvoHarnessGateway/OpenAIResponses/OpenAIResponsesStreamAggregator.hpp>

#include <RuvoHarness/Model/ReasoningBlock.hpp>
#include <RuvoHarness/Model/SharedJSONCoders.hpp>
#include <RuvoHarness/Model/StreamCompletion.hpp>
#include <RuvoHarness/Model/TextBlock.hpp>
#include <RuvoHarness/Model/ToolUseBlock.hpp>

#include <Platform/Foundation/JSONDecoder.hpp>
#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/Foundation/JSONWriter.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>

namespace RuvoHarnessGateway {

using RuvoHarness::APIStreamEvent;
using RuvoHarness::JSONValue;
namespace Foundation = Platform::Foundation;
using Item = OpenAIResponsesStreamAggregator::PartialItem;
using Kind = OpenAIResponsesStreamAggregator::ItemKind;

namespace {

// A null object gives null, so a chain of lookups through absent levels ends in null instead of
// needing a test at each step.
const Foundation::JSONValue* member(const Foundation::JSONValue* object, std::string_view key) {
    const Foundation::JSONObject* members = object ? object->objectValue() : nullptr;
    return members ? members->find(key) : nullptr;
}

// A value of another type, such as a JSON null under "error", reads as absent.
const Foundation::JSONValue* objectAt(const Foundation::JSONValue* object, std::string_view key) {
    const Foundation::JSONValue* value = member(object, key);
    return value && value->objectValue() ? value : nullptr;
}

const Foundation::JSONText* stringAt(const Foundation::JSONValue* object, std::string_view key) {
    const Foundation::JSONValue* value = member(object, key);
    return value ? value->stringValue() : nullptr;
}

std::optional<std::int64_t> intAt(const Foundation::JSONValue* object, std::string_view key) {
    const Foundation::JSONValue* value = member(object, key);
    if (!value || value->kind() != Foundation::JSONValue::Kind::integer) {
        return std::nullopt;
    }
    return value->intValue();
}

// An empty array passes, while a single element that is not an object makes the whole array count
// as absent.
const Foundation::JSONArray* objectsAt(const Foundation::JSONValue* object, std::string_view key) {
    const Foundation::JSONValue* value = member(object, key);
    const Foundation::JSONArray* array = value ? value->arrayValue() : nullptr;
    if (!array || !std::ranges::all_of(*array, [](const Foundation::JSONValue& e) { return e.objectValue(); })) {
        return nullptr;
    }
    return array;
}

// Keeps the current value when the new one is missing or empty, so a sparse event cannot wipe what
// earlier events collected.
template <typename Text> void replaceIfNonEmpty(std::string& field, const Text* value) {
    if (value && !value->empty()) {
        field = *value;
    }
}

// `kind` and `index` take effect only when the item is new; callers that must change them on an
// existing item assign them afterwards. The reference stays valid while other items are added,
// because `std::map` does not move its elements.
Item& entry(std::map<std::string, Item>& items, const std::string& id, Kind kind, std::int64_t index) {
    auto [found, inserted] = items.try_emplace(id);
    if (inserted) {
        found->second.kind = kind;
        found->second.outputIndex = index;
    }
    return found->second;
}

// Runs for the item's done event and again for the final output. It replaces the summary rather
// than appending, so the second run does not double the text.
void applyReasoning(std::map<std::string, Item>& items, const Foundation::JSONValue& item, const std::string& id,
                    std::int64_t index) {
    Item& reasoning = entry(items, id, Kind::reasoning, index);
    // The item may already exist under another kind, which `entry` leaves alone.
    reasoning.kind = Kind::reasoning;
    if (const Foundation::JSONArray* summary = objectsAt(&item, "summary")) {
        std::string joined;
        bool first = true;
        for (const Foundation::JSONValue& part : *summary) {
            if (const auto* text = stringAt(&part, "text")) {
                // The blank line goes only between parts that have text: "a", a part without text
                // and "b" give "a", a blank line, "b".
                if (!first) {
                    joined += "\n\n";
                }
                joined += *text;
                first = false;
            }
        }
        reasoning.reasoningSummary = std::move(joined);
        // Written out and decoded again to get from the parser's value type to the harness's
        // `JSONValue`. If that fails, the earlier parts are kept and the joined summary still
        // stands.
        try {
            reasoning.reasoningSummaryParts = RuvoHarness::defaultJSONDecoder().decode<JSONValue::Array>(
                Foundation::JSONWriter::write(*member(&item, "summary")));
        } catch (const Platform::Core::Error&) {
        }
    }
    if (const auto* encrypted = stringAt(&item, "encrypted_content")) {
        reasoning.reasoningEncryptedContent = *encrypted;
    }
}

} // namespace

// Events come back only for a text delta or the end of the response. All other known events change
// `items_` or throw, and unknown types are ignored.
std::vector<APIStreamEvent> OpenAIResponsesStreamAggregator::handle(std::string_view data) {
    const std::string_view trimmed =
        Foundation::Unicode::trimming(data, [](char32_t c) { return Foundation::Unicode::isWhitespace(c); });
    Foundation::JSONValue event;
    try {
        event = Foundation::JSONReader::read(trimmed);
    } catch (const Platform::Core::Error&) {
        // Unreadable data is skipped, "[DONE]" included: on this wire the end is recognised by
        // event type.
        return {};
    }
    const auto* typeText = stringAt(&event, "type");
    if (!typeText) {
        return {};
    }
    const std::string type = *typeText;
    const std::int64_t outputIndex = intAt(&event, "output_index").value_or(0);

    if (type == "error") {
        const auto* message = stringAt(&event, "message");
        // The message may sit on the event itself or inside its "error" object; the outer one
        // wins.
        if (!message) {
            message = stringAt(objectAt(&event, "error"), "message");
        }
        throw OpenAIResponsesAggregatorError::serverError(message ? *message : "Unknown server error");
    }
    if (type == "response.output_item.added") {
        const Foundation::JSONValue* item = objectAt(&event, "item");
        const auto* id = stringAt(item, "id");
        const auto* itemType = stringAt(item, "type");
        if (!id || !itemType) {
            return {};
        }
        if (*itemType == "function_call") {
            // The event's index is assigned even to an item that exists already, for instance one
            // created by an earlier delta without an index, which starts at 0.
            Item& call = entry(items_, *id, Kind::functionCall, outputIndex);
            call.kind = Kind::functionCall;
            call.outputIndex = outputIndex;
            replaceIfNonEmpty(call.callID, stringAt(item, "call_id"));
            replaceIfNonEmpty(call.name, stringAt(item, "name"));
            // Sets the starting value to which later argument deltas are appended.
            replaceIfNonEmpty(call.arguments, stringAt(item, "arguments"));
        } else if (*itemType == "message" || *itemType == "reasoning") {
            Item& added = entry(items_, *id, Kind::text, outputIndex);
            added.kind = *itemType == "message" ? Kind::text : Kind::reasoning;
            added.outputIndex = outputIndex;
        }
        return {};
    }
    if (type == "response.output_item.done") {
        const Foundation::JSONValue* item = objectAt(&event, "item");
        const auto* id = stringAt(item, "id");
        const auto* itemType = stringAt(item, "type");
        // Only reasoning is taken from this event. Text and calls are completed from their deltas
        // and the final output.
        if (id && itemType && *itemType == "reasoning") {
            applyReasoning(items_, *item, *id, outputIndex);
        }
        return {};
    }
    if (type == "response.output_text.delta" || type == "response.function_call_arguments.delta") {
        const auto* delta = stringAt(&event, "delta");
        if (!delta || delta->empty()) {
            return {};
        }
        const auto* itemID = stringAt(&event, "item_id");
        // Deltas without an item id all share one entry, separate from the items that have one.
        const std::string id = itemID ? *itemID : std::string();
        if (type == "response.function_call_arguments.delta") {
            // Argument pieces cause no event; the call appears only in the finished message, once
            // its arguments can be parsed whole.
            entry(items_, id, Kind::functionCall, outputIndex).arguments += *delta;
            return {};
        }
        entry(items_, id, Kind::text, outputIndex).text += *delta;
        std::vector<APIStreamEvent> events;
        events.push_back(APIStreamEvent::textDelta(*delta));
        return events;
    }
    // Both types end the stream. `finish` runs even when the event has no "response" object, using
    // what the deltas gathered.
    if (type == "response.completed" || type == "response.incomplete") {
        if (const Foundation::JSONValue* response = objectAt(&event, "response")) {
            if (const Foundation::JSONValue* usage = objectAt(response, "usage")) {
                if (const auto output = intAt(usage, "output_tokens")) {
                    usage_.outputTokens = *output;
                }
                usage_.reasoningTokens = intAt(member(usage, "output_tokens_details"), "reasoning_tokens").value_or(0);
                const Foundation::JSONValue* input = member(usage, "input_tokens_details");
                usage_.cacheReadInputTokens = intAt(input, "cached_tokens").value_or(0);
                usage_.cacheCreationInputTokens = intAt(input, "cache_write_tokens").value_or(0);
                if (const auto tokens = intAt(usage, "input_tokens")) {
                    // The cache counts must be assigned first, as they are subtracted here: 500
                    // input tokens with 300 cached and 50 written leave 150. A negative result
                    // becomes 0.
                    usage_.inputTokens = std::max<std::int64_t>(0, *tokens - usage_.cacheReadInputTokens -
                                                                       usage_.cacheCreationInputTokens);
                }
            }
            if (const auto* model = stringAt(response, "model")) {
                respondingModel_ = *model;
            }
            const auto* status = stringAt(response, "status");
            // `finish` relies on the status both for the stop reason and to decide whether broken
            // tool arguments are tolerated.
            status_ = status ? std::optional<std::string>(*status) : std::nullopt;
            if (type == "response.incomplete") {
                if (const Foundation::JSONValue* details = objectAt(response, "incomplete_details")) {
                    const auto* reason = stringAt(details, "reason");
                    incompleteReason_ = reason ? std::optional<std::string>(*reason) : std::nullopt;
                }
            }
            // The final output fills in items whose earlier events were missed. Known items keep
            // their index; the position in this array serves only for new ones.
            if (const Foundation::JSONArray* output = objectsAt(response, "output")) {
                for (std::size_t position = 0; position < output->size(); ++position) {
                    const Foundation::JSONValue& item = (*output)[position];
                    const auto* id = stringAt(&item, "id");
                    const auto* itemType = stringAt(&item, "type");
                    if (!id || !itemType) {
                        continue;
                    }
                    const auto index = static_cast<std::int64_t>(position);
                    if (*itemType == "function_call") {
                        Item& call = entry(items_, *id, Kind::functionCall, index);
                        call.kind = Kind::functionCall;
                        replaceIfNonEmpty(call.callID, stringAt(&item, "call_id"));
                        replaceIfNonEmpty(call.name, stringAt(&item, "name"));
                        replaceIfNonEmpty(call.arguments, stringAt(&item, "arguments"));
                    } else if (*itemType == "message") {
                        Item& message = entry(items_, *id, Kind::text, index);
                        message.kind = Kind::text;
                        std::string text;
                        if (const Foundation::JSONArray* content = objectsAt(&item, "content")) {
                            for (const Foundation::JSONValue& part : *content) {
                                const auto* partType = stringAt(&part, "type");
                                const auto* partText = stringAt(&part, "text");
                                if (partType && *partType == "output_text" && partText) {
                                    text += *partText;
                                }
                            }
                        }
                        // The full text replaces the streamed text, so nothing is doubled, and an
                        // empty one leaves the streamed text in place. No further delta is sent:
                        // text found only here shows up only in the finished message.
                        replaceIfNonEmpty(message.text, &text);
                    } else if (*itemType == "reasoning") {
                        applyReasoning(items_, item, *id, index);
                    }
                }
            }
        }
        return finish();
    }
    if (type == "response.failed") {
        const auto* message = stringAt(objectAt(objectAt(&event, "response"), "error"), "message");
        throw OpenAIResponsesAggregatorError::serverError(message ? *message : "Unknown server error");
    }
    return {};
}

std::vector<APIStreamEvent> OpenAIResponsesStreamAggregator::finish() {
    if (done_) {
        return {};
    }
    // Set before argument parsing can throw, so a later call returns nothing even after a failure.
    done_ = true;
    std::vector<std::pair<const std::string*, const Item*>> ordered;
    for (const auto& [id, item] : items_) {
        ordered.emplace_back(&id, &item);
    }
    // The map is sorted by id, which says nothing about output order. Item "b" at index 0 must
    // come before "a" at index 1; items with equal indexes stay in id order.
    std::ranges::stable_sort(ordered, {}, [](const auto& entry) { return entry.second->outputIndex; });

    std::vector<RuvoHarness::ContentBlock> content;
    std::string text;
    for (const auto& [id, item] : ordered) {
        if (item->kind == Kind::text) {
            // Text from all items is joined into one block, placed after the reasoning blocks and
            // before the calls, even if the items alternated in the output.
            text += item->text;
        } else if (item->kind == Kind::reasoning &&
                   (item->reasoningEncryptedContent || !item->reasoningSummary.empty())) {
            // Rebuilds the wire item so the request encoder can replay it. That encoder demands
            // "encrypted_content", so a block with only a summary stays in the message but is not
            // sent back.
            JSONValue::Object raw{{"id", *id}, {"summary", item->reasoningSummaryParts}, {"type", "reasoning"}};
            if (item->reasoningEncryptedContent) {
                raw["encrypted_content"] = *item->reasoningEncryptedContent;
            }
            content.emplace_back(
                RuvoHarness::ReasoningBlock{item->reasoningSummary, "openai.responses", JSONValue(std::move(raw))});
        }
    }
    if (!text.empty()) {
        content.emplace_back(RuvoHarness::TextBlock{std::move(text)});
    }
    bool hasCall = false;
    for (const auto& [id, item] : ordered) {
        // A call needs a name to be run and a call id for its result to refer to; one lacking
        // either is dropped.
        if (item->kind != Kind::functionCall || item->name.empty() || item->callID.empty()) {
            continue;
        }
        JSONValue::Object input;
        if (!item->arguments.empty()) {
            try {
                input = RuvoHarness::defaultJSONDecoder().decode<JSONValue::Object>(item->arguments);
            } catch (const Platform::Core::Error&) {
                // An incomplete response may stop in the middle of the arguments, so the broken
                // call is dropped and the rest kept. Under any other status, broken arguments are
                // an error.
                if (status_ == "incomplete") {
                    continue;
                }
                throw OpenAIResponsesAggregatorError::invalidToolArguments(
                    "function_call[" + item->name + "] arguments unparseable (" +
                    std::to_string(item->arguments.size()) + " bytes); status=" + status_.value_or("nil"));
            }
        }
        content.emplace_back(RuvoHarness::ToolUseBlock{item->callID, std::move(input), item->name});
        hasCall = true;
    }
    // Maps the status to the reasons used by chat completions: "completed" gives "tool_calls" if a
    // call was kept and "stop" if not, and "incomplete" through the token limit gives "length".
    // Any other status passes through, so "incomplete" for another reason stays "incomplete".
    std::optional<std::string> stopReason = status_;
    if (status_ == "completed") {
        stopReason = hasCall ? "tool_calls" : "stop";
    } else if (status_ == "incomplete" && incompleteReason_ == "max_output_tokens") {
        stopReason = "length";
    }
    const RuvoHarness::StreamCompletion completion(
        RuvoHarness::ConversationMessage(RuvoHarness::ConversationMessage::Role::assistant, std::move(content)), usage_,
        stopReason, respondingModel_);
    std::vector<APIStreamEvent> events;
    events.push_back(
        APIStreamEvent::messageComplete(completion.stampedMessage(model_, requestID_), usage_, stopReason));
    return events;
}

} // namespace RuvoHarnessGateway
