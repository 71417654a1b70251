/*
 * Builds the JSON body of a streaming Messages request. `body` filters the history through
 * `replayableMessages`, turns the remaining blocks into wire objects, then adds the system prompt,
 * tools and thinking settings; `encode` writes the result out. With caching enabled, the last
 * message, the system prompt and the tool list are marked for it. Thinking settings depend on both
 * the reasoning mode and what `AnthropicMessagesCompat` reads from the model. Blocks that have no
 * form on this wire are dropped.
 */
#include <RuvoHarnessGateway/Anthropic/AnthropicRequestEncoder.hpp>

#include <RuvoHarnessGateway/WireBodyEncoder.hpp>

#include <RuvoHarnessGateway/Anthropic/AnthropicMessagesCompat.hpp>
#include <RuvoHarnessGateway/Clients/CachingAndReasoning.hpp>
#include <RuvoHarnessGateway/ImageMediaType.hpp>

#include <RuvoHarness/Model/SharedJSONCoders.hpp>

#include <Platform/Foundation/JSONEncoder.hpp>

namespace RuvoHarnessGateway {

using RuvoHarness::ContentBlock;
using RuvoHarness::ConversationMessage;
using RuvoHarness::JSONValue;
using Object = JSONValue::Object;
using Array = JSONValue::Array;

namespace {

// Must equal the tag the stream aggregator puts on reasoning blocks. If the two drift apart,
// `contentObject` drops the reasoning on replay without any error.
constexpr std::string_view wireTag = "anthropic.messages";

std::string lowercasedASCII(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// Missing information counts as agreement: a message without an origin, a recorded model, a
// provider or a requested model is not refused on that ground. Letter case is ignored for the
// provider but counts for the model, so "Model-A" does not match "model-a".
bool agreesWithModel(const ConversationMessage& message, const RuvoHarness::Model& model) {
    if (!message.origin || !message.origin->model) {
        return true;
    }
    const RuvoHarness::ModelContext& context = *message.origin->model;
    if (context.provider && !context.provider->empty() &&
        lowercasedASCII(*context.provider) != lowercasedASCII(model.vendor().rawValue)) {
        return false;
    }
    return context.requestedModel.empty() || context.requestedModel == model.wireModelID().rawValue;
}

JSONValue textObject(std::string text) {
    return Object{{"text", std::move(text)}, {"type", "text"}};
}

// An image that cannot be loaded becomes the text "[image]", so its place in the conversation
// survives and the request can still be built.
JSONValue imageOrPlaceholder(const Platform::Foundation::URL& file) {
    if (auto image = anthropicImageObject(file)) {
        return std::move(*image);
    }
    return textObject("[image]");
}

// A single image switches the whole result to an array of parts in their original order. The other
// parts are then flattened to text objects, so [text, image] becomes two entries; without an
// image, `result.content()` is sent as it is.
JSONValue toolResultObject(const RuvoHarness::ToolResultBlock& result) {
    const bool hasImage =
        std::ranges::any_of(result.blocks, [](const RuvoHarness::ToolResult& part) { return part.ifImage(); });
    JSONValue content;
    if (!hasImage) {
        content = result.content();
    } else {
        Array parts;
        parts.reserve(result.blocks.size());
        for (const RuvoHarness::ToolResult& part : result.blocks) {
            if (const auto* image = part.ifImage()) {
                parts.push_back(imageOrPlaceholder(image->ref.url()));
            } else {
                parts.push_back(textObject(part.flattened(RuvoHarness::defaultJSONEncoder())));
            }
        }
        content = std::move(parts);
    }
    return Object{{"content", std::move(content)},
                  {"is_error", result.isError()},
                  {"tool_use_id", result.toolUseId},
                  {"type", "tool_result"}};
}

// An empty optional means that the block is left out of the message; `body` deals with a message
// that loses all its blocks this way.
std::optional<JSONValue> contentObject(const ContentBlock& block) {
    using Case = ContentBlock::Case;
    switch (block.kind()) {
    case Case::text:
        return textObject(block.as<RuvoHarness::TextBlock>()->text);
    case Case::toolUse: {
        const auto& use = *block.as<RuvoHarness::ToolUseBlock>();
        return Object{{"id", use.id}, {"input", use.input}, {"name", use.name}, {"type", "tool_use"}};
    }
    case Case::toolResult:
        return toolResultObject(*block.as<RuvoHarness::ToolResultBlock>());
    case Case::binaryReference:
        return imageOrPlaceholder(block.as<RuvoHarness::BinaryReferenceBlock>()->ref.url());
    case Case::fileReference:
        return textObject(block.as<RuvoHarness::FileReferenceBlock>()->wireText());
    case Case::compactionSummary:
        return textObject(block.as<RuvoHarness::CompactionSummaryBlock>()->wireText());
    case Case::skill:
        return textObject(block.as<RuvoHarness::SkillBlock>()->wireText());
    case Case::turnSeal:
        return textObject(block.as<RuvoHarness::TurnSealBlock>()->wireText());
    case Case::reasoning: {
        const auto& reasoning = *block.as<RuvoHarness::ReasoningBlock>();
        // Reasoning goes back exactly as stored in `raw`, not rebuilt from its text. A block from
        // another wire, or one the aggregator stored without `raw` because it had no signature, is
        // dropped.
        if (reasoning.wireFormat == wireTag && reasoning.raw && reasoning.raw->ifObject()) {
            return *reasoning.raw;
        }
        return std::nullopt;
    }
    case Case::unknown:
        return std::nullopt;
    }
    return std::nullopt;
}

/// Whether the last-message breakpoint may sit on this content object.
bool qualifiesForCaching(const JSONValue& content) {
    const Object* object = content.ifObject();
    if (!object) {
        return false;
    }
    const auto type = object->find("type");
    if (type == object->end()) {
        return true;
    }
    const std::string* name = type->second.ifString();
    // The API takes no cache marker on thinking blocks or on empty text, so `markLastMessage` has
    // to pass over both.
    if (name && (*name == "thinking" || *name == "redacted_thinking")) {
        return false;
    }
    if (name && *name == "text") {
        const auto text = object->find("text");
        return text != object->end() && text->second.ifString() && !text->second.ifString()->empty();
    }
    return true;
}

// `value` must be an object, since the pointer is not checked; callers pass a text object or a
// block that `qualifiesForCaching` accepted. The marker goes on a copy.
JSONValue withMarker(const JSONValue& value) {
    Object object = *value.ifObject();
    object["cache_control"] = ephemeralCacheControl();
    return object;
}

// Searches from the end for the last block that may carry the marker: in [text "hi", thinking] it
// lands on "hi". The edits are made on copies and written back on success, so a message with no
// suitable block stays as it was. The last message must be an object.
void markLastMessage(Array& messages) {
    if (messages.empty()) {
        return;
    }
    Object last = *messages.back().ifObject();
    const auto content = last.find("content");
    if (content == last.end() || !content->second.ifArray()) {
        return;
    }
    Array blocks = *content->second.ifArray();
    for (std::size_t index = blocks.size(); index > 0; --index) {
        if (qualifiesForCaching(blocks[index - 1])) {
            blocks[index - 1] = withMarker(blocks[index - 1]);
            content->second = std::move(blocks);
            messages.back() = std::move(last);
            return;
        }
    }
}

JSONValue toolChoiceObject(const RuvoHarness::ToolChoice& choice) {
    using Case = RuvoHarness::ToolChoice::Case;
    switch (choice.kind()) {
    case Case::auto_:
        return Object{{"type", "auto"}};
    case Case::none:
        return Object{{"type", "none"}};
    case Case::required:
        return Object{{"type", "any"}};
    case Case::tool:
        return Object{{"name", choice.toolName().value_or("")}, {"type", "tool"}};
    }
    return Object{{"type", "auto"}};
}

// Adds keys to `body` and leaves the rest alone. `auto_` adds nothing, which leaves the choice to
// the provider's default.
void addThinking(Object& body, const ReasoningMode& reasoning, const RuvoHarness::APIMessageRequest& request) {
    using Style = AnthropicMessagesCompat::Thinking::Style;
    using Config = AnthropicMessagesCompat::ThinkingConfig;
    const AnthropicMessagesCompat compat(request.model);
    switch (reasoning.kind()) {
    case ReasoningMode::Case::auto_:
        return;
    case ReasoningMode::Case::effort: {
        const ReasoningEffort& effort = *reasoning.requestedEffort();
        if (compat.thinking.style == Style::adaptive) {
            body["thinking"] = Object{{"display", "summarized"}, {"type", "adaptive"}};
            // "minimal" is sent as "low"; other effort values pass through unchanged.
            body["output_config"] = Object{{"effort", effort.rawValue == "minimal" ? "low" : effort.rawValue}};
        } else if (request.maxTokens >= 1536) {
            body["thinking"] = Object{
                {"budget_tokens", std::min(request.maxTokens - 512, thinkingBudgetTokens(effort))},
                {"type", "enabled"},
            };
        }
        return;
    }
    case ReasoningMode::Case::off:
        // Thinking with a token budget has to be requested, so leaving the key out is enough to
        // keep it off.
        if (compat.thinking.style == Style::budget) {
            return;
        }
        switch (compat.thinking.off) {
        case Config::default_:
            return;
        case Config::disabled:
            body["thinking"] = Object{{"type", "disabled"}};
            return;
        case Config::betweenTools:
            body["thinking"] = Object{{"type", "between_tools"}};
            return;
        // No thinking key is sent here; the low effort setting stands in for switching thinking
        // off.
        case Config::lowestEffort:
            body["output_config"] = Object{{"effort", "low"}};
            return;
        }
    }
}

} // namespace

std::vector<ConversationMessage> replayableMessages(const std::vector<ConversationMessage>& messages,
                                                    const RuvoHarness::Model& model, bool replaysHistory) {
    const std::optional<std::size_t> last = lastAssistantIndex(messages);
    std::vector<ConversationMessage> kept;
    kept.reserve(messages.size());
    for (std::size_t index = 0; index < messages.size(); ++index) {
        const ConversationMessage& message = messages[index];
        // Without an assistant message `last` is empty and equals no index, so the comparison is
        // simply false.
        const bool keepsReasoning = message.role != ConversationMessage::Role::assistant ||
                                    (replaysHistory && index == last && agreesWithModel(message, model));
        if (keepsReasoning || std::ranges::none_of(message.content, &ContentBlock::isReasoning)) {
            kept.push_back(message);
            continue;
        }
        // The message is kept even when nothing but reasoning was in it, so the number and order
        // of messages do not change; `body` fills the empty content.
        ConversationMessage stripped = message;
        std::erase_if(stripped.content, [](const ContentBlock& block) { return block.isReasoning(); });
        kept.push_back(std::move(stripped));
    }
    return kept;
}

std::optional<JSONValue> anthropicImageObject(const Platform::Foundation::URL& file) {
    auto image = readEncodedImage(file.filePath().string());
    if (!image) {
        return std::nullopt;
    }
    return Object{
        {"source",
         Object{{"data", std::move(image->base64)}, {"media_type", std::move(image->mediaType)}, {"type", "base64"}}},
        {"type", "image"},
    };
}

JSONValue AnthropicRequestEncoder::body(const RuvoHarness::APIMessageRequest& request) const {
    const bool caching = promptCachingMode_ != PromptCachingMode::disabled;
    Object body{
        {"max_tokens", request.maxTokens},
        {"model", request.model.wireModelID().rawValue},
        {"stream", true},
    };

    Array messages;
    messages.reserve(request.messages.size());
    for (const ConversationMessage& message : replayableMessages(request.messages, request.model)) {
        Array content;
        content.reserve(message.content.size());
        for (const ContentBlock& block : message.content) {
            if (auto object = contentObject(block)) {
                content.push_back(std::move(*object));
            }
        }
        // Content must not go out empty, so a message whose blocks were all dropped carries this
        // text and keeps its turn.
        if (content.empty()) {
            content.push_back(textObject("[no content for this wire]"));
        }
        // Roles other than assistant are sent as "user".
        messages.push_back(Object{
            {"content", std::move(content)},
            {"role", message.role == ConversationMessage::Role::assistant ? "assistant" : "user"},
        });
    }
    // Has to run before `messages` is moved into the body.
    if (caching) {
        markLastMessage(messages);
    }
    body["messages"] = std::move(messages);

    if (request.systemPrompt && !request.systemPrompt->empty()) {
        JSONValue system = textObject(*request.systemPrompt);
        // The prompt is sent as an array holding one text object, because a plain string would
        // have no place for the cache marker.
        body["system"] = Array{caching ? withMarker(system) : std::move(system)};
    }
    // The tool choice goes out only along with tools; a choice without a tool list would refer to
    // nothing.
    if (!request.tools.empty()) {
        body["tools"] = caching ? markingLastToolForCaching(request.tools) : request.tools;
        body["tool_choice"] = toolChoiceObject(request.toolChoice);
    }
    addThinking(body, reasoning_, request);
    return body;
}

std::string AnthropicRequestEncoder::encode(const RuvoHarness::APIMessageRequest& request) const {
    return wireBodyEncoder().encode(body(request));
}

} // namespace RuvoHarnessGateway
