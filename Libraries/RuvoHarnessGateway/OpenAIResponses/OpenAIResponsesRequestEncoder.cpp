/*
 * Turns a message request into the JSON body of a streamed responses call. `encode` walks the
 * replayable messages and flattens each into one or more input items, or none for an assistant
 * message without text or calls. It then marks a cache breakpoint if caching is wanted and the
 * model supports it, and adds instructions, reasoning settings and tools. The helpers append to
 * one shared item array, so its order is the conversation order. The breakpoint has to be placed
 * while that array is still local, before it moves into the body.
 */
#include <RuvoHarnessGateway/OpenAIResponses/OpenAIResponsesRequestEncoder.hpp>

#include <RuvoHarnessGateway/WireBodyEncoder.hpp>

#include <RuvoHarnessGateway/Anthropic/AnthropicRequestEncoder.hpp>
#include <RuvoHarnessGateway/ImageMediaType.hpp>
#include <RuvoHarnessGateway/OpenAIResponses/OpenAIResponsesCompat.hpp>

#include <RuvoHarness/Tracing/RHTracer.hpp>

#include <Platform/Foundation/JSONEncoder.hpp>

namespace RuvoHarnessGateway {

using RuvoHarness::ContentBlock;
using RuvoHarness::ConversationMessage;
using RuvoHarness::JSONValue;
using Object = JSONValue::Object;
using Array = JSONValue::Array;

namespace {

JSONValue inputText(std::string text) {
    return Object{{"text", std::move(text)}, {"type", "input_text"}};
}

// Yields nothing when the image cannot be read, and the caller picks the substitute: a user's
// image becomes the text "[image]", a tool's image is left out.
std::optional<JSONValue> inputImage(const RuvoHarness::BinaryReferenceBlock& block) {
    auto image = readEncodedImage(block.ref.url().filePath().string());
    if (!image) {
        return std::nullopt;
    }
    return Object{{"image_url", "data:" + image->mediaType + ";base64," + image->base64}, {"type", "input_image"}};
}

// Splits the message into tool results and other parts, then writes the results first and the
// parts as one user message, whatever their order in the content. Block kinds not listed here are
// left out.
void addUserItems(const ConversationMessage& message, Array& items) {
    Array parts;
    std::vector<const RuvoHarness::ToolResultBlock*> results;
    for (const ContentBlock& block : message.content) {
        if (const auto* text = block.as<RuvoHarness::TextBlock>()) {
            parts.push_back(inputText(text->text));
        } else if (const auto* image = block.as<RuvoHarness::BinaryReferenceBlock>()) {
            auto part = inputImage(*image);
            parts.push_back(part ? std::move(*part) : inputText("[image]"));
        } else if (const auto* summary = block.as<RuvoHarness::CompactionSummaryBlock>()) {
            parts.push_back(inputText(summary->wireText()));
        } else if (const auto* file = block.as<RuvoHarness::FileReferenceBlock>()) {
            parts.push_back(inputText(file->wireText()));
        } else if (const auto* skill = block.as<RuvoHarness::SkillBlock>()) {
            parts.push_back(inputText(skill->wireText()));
        } else if (const auto* result = block.as<RuvoHarness::ToolResultBlock>()) {
            results.push_back(result);
        }
    }
    // A result's images follow its output as a separate user message. The leading text names the
    // call id, so the images can be matched to their call; it is added only if at least one image
    // was read.
    for (const auto* result : results) {
        items.push_back(
            Object{{"call_id", result->toolUseId}, {"output", result->content()}, {"type", "function_call_output"}});
        Array images;
        for (const RuvoHarness::ToolResult& item : result->blocks) {
            if (const auto* image = item.ifImage()) {
                if (auto part = inputImage(*image)) {
                    images.push_back(std::move(*part));
                }
            }
        }
        if (!images.empty()) {
            images.insert(images.begin(), inputText("Image output from tool call " + result->toolUseId + ":"));
            items.push_back(Object{{"content", std::move(images)}, {"role", "user"}, {"type", "message"}});
        }
    }
    if (!parts.empty()) {
        items.push_back(Object{{"content", std::move(parts)}, {"role", "user"}, {"type", "message"}});
    } else if (results.empty()) {
        // A message with neither parts nor results still gives one item with empty text, so the
        // turn does not vanish from the input.
        items.push_back(Object{{"content", Array{inputText("")}}, {"role", "user"}, {"type", "message"}});
    }
}

// Collects blocks by kind, then writes reasoning, one joined text message and the calls, in that
// order. Text pieces are joined without a separator.
void addAssistantItems(const ConversationMessage& message, Array& items) {
    std::string text;
    Array reasoning;
    Array calls;
    for (const ContentBlock& block : message.content) {
        if (const auto* t = block.as<RuvoHarness::TextBlock>()) {
            text += t->text;
        } else if (const auto* summary = block.as<RuvoHarness::CompactionSummaryBlock>()) {
            text += summary->wireText();
        } else if (const auto* skill = block.as<RuvoHarness::SkillBlock>()) {
            text += skill->wireText();
        } else if (const auto* seal = block.as<RuvoHarness::TurnSealBlock>()) {
            text += seal->wireText();
        } else if (const auto* use = block.as<RuvoHarness::ToolUseBlock>()) {
            std::string arguments;
            try {
                arguments = wireBodyEncoder().encode(JSONValue(use->input));
            } catch (const std::exception&) {
                // Input that cannot be encoded, such as one holding a number that is not finite,
                // is sent as an empty object, so an old call does not make the whole request fail.
                arguments = "{}";
            }
            calls.push_back(Object{{"arguments", std::move(arguments)},
                                   {"call_id", use->id},
                                   {"name", use->name},
                                   {"type", "function_call"}});
        } else if (const auto* block_ = block.as<RuvoHarness::ReasoningBlock>()) {
            // Only reasoning recorded on this wire and carrying encrypted content is sent back, as
            // the raw item. Blocks made by the chat-completions aggregator have another wire
            // format and no raw value, so they are skipped.
            if (block_->wireFormat == "openai.responses" && block_->raw && block_->raw->ifObject() &&
                block_->raw->ifObject()->contains("encrypted_content")) {
                reasoning.push_back(*block_->raw);
            }
        }
    }
    // Reasoning alone is not sent: without text or a call to follow it, the whole message is left
    // out.
    if (text.empty() && calls.empty()) {
        return;
    }
    for (JSONValue& item : reasoning) {
        items.push_back(std::move(item));
    }
    if (!text.empty()) {
        items.push_back(Object{{"content", Array{Object{{"text", std::move(text)}, {"type", "output_text"}}}},
                               {"role", "assistant"},
                               {"type", "message"}});
    }
    for (JSONValue& call : calls) {
        items.push_back(std::move(call));
    }
}

bool hasType(const JSONValue& value, std::string_view type) {
    const Object* object = value.ifObject();
    if (!object) {
        return false;
    }
    const auto found = object->find("type");
    return found != object->end() && found->second.ifString() && *found->second.ifString() == type;
}

// Marks the last input text or image that comes before the first reasoning item. For user,
// reasoning, assistant, user the limit is 1, so the mark goes on the first user message; with no
// reasoning the search starts at the end. Assistant messages hold "output_text" and are passed
// over. If nothing fits, the items stay as they are.
void placeBreakpoint(Array& items) {
    std::size_t limit = items.size();
    for (std::size_t index = 0; index < items.size(); ++index) {
        if (hasType(items[index], "reasoning")) {
            limit = index;
            break;
        }
    }
    // `index` runs one above the position it reads, so the unsigned counter can stop at 0 without
    // wrapping.
    for (std::size_t index = limit; index > 0; --index) {
        JSONValue& item = items[index - 1];
        if (!hasType(item, "message")) {
            continue;
        }
        Object object = *item.ifObject();
        const auto content = object.find("content");
        if (content == object.end() || !content->second.ifArray()) {
            continue;
        }
        Array parts = *content->second.ifArray();
        for (std::size_t part = parts.size(); part > 0; --part) {
            if (hasType(parts[part - 1], "input_text") || hasType(parts[part - 1], "input_image")) {
                Object marked = *parts[part - 1].ifObject();
                marked["prompt_cache_breakpoint"] = Object{{"mode", "explicit"}};
                parts[part - 1] = std::move(marked);
                // `content` points into `object`, so the parts must be stored before `object` is
                // moved into the item.
                content->second = std::move(parts);
                item = std::move(object);
                return;
            }
        }
    }
}

// The schema moves from "input_schema" to the "parameters" key this wire uses. Missing keys get an
// empty default instead of an error.
JSONValue toolObject(const Object& entry) {
    const auto member = [&](const char* key, JSONValue fallback) {
        const auto found = entry.find(key);
        return found == entry.end() ? fallback : found->second;
    };
    return Object{{"description", member("description", "")},
                  {"name", member("name", "")},
                  {"parameters", member("input_schema", Object{})},
                  {"type", "function"}};
}

JSONValue toolChoiceValue(const RuvoHarness::ToolChoice& choice) {
    using Case = RuvoHarness::ToolChoice::Case;
    switch (choice.kind()) {
    case Case::auto_:
        return "auto";
    case Case::none:
        return "none";
    case Case::required:
        return "required";
    case Case::tool:
        return Object{{"name", choice.toolName().value_or("")}, {"type", "function"}};
    }
    return "auto";
}

} // namespace

std::string OpenAIResponsesRequestEncoder::encode(const RuvoHarness::APIMessageRequest& request) const {
    // With "store" false the server is asked to return reasoning in encrypted form; the stream
    // aggregator keeps it, and `addAssistantItems` can send it back on a later turn.
    Object body{
        {"include", Array{"reasoning.encrypted_content"}},
        {"max_output_tokens", request.maxTokens},
        {"model", request.model.wireModelID().rawValue},
        {"store", false},
        {"stream", true},
    };
    Array items;
    for (const ConversationMessage& message :
         replayableMessages(request.messages, request.model, reasoning_.replaysHistory())) {
        // Every role other than assistant is written as user input.
        if (message.role == ConversationMessage::Role::assistant) {
            addAssistantItems(message, items);
        } else {
            addUserItems(message, items);
        }
    }
    const bool requested = promptCachingMode_ != PromptCachingMode::disabled;
    const bool supported = OpenAIResponsesCompat(request.model).supportsExplicitPromptCache;
    if (requested && supported) {
        body["prompt_cache_options"] = Object{{"mode", "implicit"}, {"ttl", "30m"}};
        placeBreakpoint(items);
    }
    body["input"] = std::move(items);
    if (requested) {
        // Depends only on caching being requested, so a model without breakpoint support still
        // gets the key.
        if (promptCacheKey_ && !promptCacheKey_->empty()) {
            body["prompt_cache_key"] = *promptCacheKey_;
        }
        // Without a current span nothing is recorded, and the body is the same either way.
        if (const auto span = RuvoHarness::RHTracer::currentSpan.get()) {
            span->set("prompt_cache.explicit_requested", true);
            span->set("prompt_cache.explicit_applied", supported);
            if (!supported) {
                span->set("prompt_cache.fallback_reason", "model_unsupported");
            }
        }
    }
    if (request.systemPrompt && !request.systemPrompt->empty()) {
        body["instructions"] = *request.systemPrompt;
    }
    if (const auto& effort = reasoning_.requestedEffort()) {
        body["reasoning"] = Object{{"effort", effort->rawValue}, {"summary", "auto"}};
    }
    if (!request.tools.empty()) {
        Array tools;
        for (const JSONValue& entry : request.tools) {
            // Entries that are not objects are skipped. The tool choice is sent only when the
            // request lists tools.
            if (const Object* object = entry.ifObject()) {
                tools.push_back(toolObject(*object));
            }
        }
        body["tools"] = std::move(tools);
        body["tool_choice"] = toolChoiceValue(request.toolChoice);
    }
    return wireBodyEncoder().encode(JSONValue(std::move(body)));
}

} // namespace RuvoHarnessGateway
