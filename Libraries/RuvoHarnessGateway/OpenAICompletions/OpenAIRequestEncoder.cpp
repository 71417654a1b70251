/*
 * Translates a message request into the JSON of a chat-completions call. Conversation messages are
 * converted in order: an assistant message gives one wire message, while any other may give
 * several, because tool results and their images need messages of their own. Cache markers are
 * added last, on top of the finished messages and tools, and only when caching applies to the
 * model. Image files are read from disk while the body is being built.
 */
#include <RuvoHarnessGateway/OpenAICompletions/OpenAIRequestEncoder.hpp>

#include <RuvoHarnessGateway/WireBodyEncoder.hpp>

#include <RuvoHarnessGateway/Clients/CachingAndReasoning.hpp>
#include <RuvoHarnessGateway/ImageMediaType.hpp>

#include <Platform/Foundation/JSONEncoder.hpp>

namespace RuvoHarnessGateway {

using RuvoHarness::ContentBlock;
using RuvoHarness::ConversationMessage;
using RuvoHarness::JSONValue;
using Object = JSONValue::Object;
using Array = JSONValue::Array;

namespace {

JSONValue textPart(std::string text) {
    return Object{{"text", std::move(text)}, {"type", "text"}};
}

// The image travels inside the body as a data URL such as "data:image/png;base64,...". On none the
// callers differ: a tool result drops the image, a user message puts a text in its place.
std::optional<JSONValue> imagePart(const RuvoHarness::BinaryReferenceBlock& block) {
    auto image = readEncodedImage(block.ref.url().filePath().string());
    if (!image) {
        return std::nullopt;
    }
    return Object{{"image_url", Object{{"url", "data:" + image->mediaType + ";base64," + image->base64}}},
                  {"type", "image_url"}};
}

// Text from all the text-like blocks is joined without a separator, and tool calls are gathered
// apart, so the position of a call between two texts is lost. Block types not tested here are left
// out.
JSONValue assistantMessage(const ConversationMessage& message) {
    std::string text;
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
            // The wire wants the arguments as a string holding JSON, not as a nested object: an
            // input of {"a":1} is sent as the text "{\"a\":1}".
            std::string arguments;
            try {
                arguments = wireBodyEncoder().encode(JSONValue(use->input));
            } catch (const std::exception&) {
                // An input that cannot be encoded, such as one with a number that is not finite,
                // becomes an empty object, so that a single call does not fail the whole request.
                arguments = "{}";
            }
            calls.push_back(Object{{"function", Object{{"arguments", std::move(arguments)}, {"name", use->name}}},
                                   {"id", use->id},
                                   {"type", "function"}});
        }
    }
    // "content" is set in every case: the text if there is some, null beside tool calls, and a
    // placeholder when a message held nothing this wire can carry.
    Object object{{"role", "assistant"}};
    if (!text.empty()) {
        object["content"] = std::move(text);
    } else if (!calls.empty()) {
        object["content"] = nullptr;
    } else {
        object["content"] = "[no content for this wire]";
    }
    if (!calls.empty()) {
        object["tool_calls"] = std::move(calls);
    }
    return object;
}

/// A kept part of a user message: text, or an image block.
struct UserPart {
    std::string text;
    // Points into the message being converted, so a part must not outlive it. When it is set,
    // `text` is empty.
    const RuvoHarness::BinaryReferenceBlock* image = nullptr;
};

// Appends in a fixed order: tool results, then their images, then the user's own content. A
// message with two results, one of them with an image, and a text yields four wire messages: tool,
// tool, user with the image, user with the text.
void addUserMessages(const ConversationMessage& message, Array& messages) {
    std::vector<UserPart> parts;
    std::vector<const RuvoHarness::ToolResultBlock*> results;
    for (const ContentBlock& block : message.content) {
        if (const auto* t = block.as<RuvoHarness::TextBlock>()) {
            parts.push_back({t->text});
        } else if (const auto* image = block.as<RuvoHarness::BinaryReferenceBlock>()) {
            parts.push_back({"", image});
        } else if (const auto* summary = block.as<RuvoHarness::CompactionSummaryBlock>()) {
            parts.push_back({summary->wireText()});
        } else if (const auto* file = block.as<RuvoHarness::FileReferenceBlock>()) {
            parts.push_back({file->wireText()});
        } else if (const auto* skill = block.as<RuvoHarness::SkillBlock>()) {
            parts.push_back({skill->wireText()});
        } else if (const auto* result = block.as<RuvoHarness::ToolResultBlock>()) {
            results.push_back(result);
        }
    }
    // The API expects the answers to an assistant's tool calls right after that message. Merging
    // this loop with the next would put a user message between two tool messages.
    for (const auto* result : results) {
        messages.push_back(
            Object{{"content", result->content()}, {"role", "tool"}, {"tool_call_id", result->toolUseId}});
    }
    for (const auto* result : results) {
        Array images;
        for (const RuvoHarness::ToolResult& item : result->blocks) {
            if (const auto* image = item.ifImage()) {
                if (auto part = imagePart(*image)) {
                    images.push_back(std::move(*part));
                }
            }
        }
        // An image that could not be read was skipped above, and if none is left no message is
        // added. The heading names the call, since a user message has no "tool_call_id" to link
        // it.
        if (!images.empty()) {
            images.insert(images.begin(), textPart("Image output from tool call " + result->toolUseId + ":"));
            messages.push_back(Object{{"content", std::move(images)}, {"role", "user"}});
        }
    }
    if (parts.empty()) {
        // Results alone are already a complete answer and get no user message. A message with
        // neither results nor usable parts still yields an empty one, so the turn does not vanish.
        if (results.empty()) {
            messages.push_back(Object{{"content", ""}, {"role", "user"}});
        }
        return;
    }
    const bool hasImage = std::ranges::any_of(parts, [](const UserPart& part) { return part.image != nullptr; });
    // Without images the content is a plain string of all the texts run together; the array form
    // is used only when an image has to be placed between them.
    if (!hasImage) {
        std::string joined;
        for (const UserPart& part : parts) {
            joined += part.text;
        }
        messages.push_back(Object{{"content", std::move(joined)}, {"role", "user"}});
        return;
    }
    Array content;
    for (const UserPart& part : parts) {
        if (part.image) {
            auto image = imagePart(*part.image);
            // The placeholder keeps the image's position among the texts. It also means the array
            // is never empty here, because at least one part is an image.
            content.push_back(image ? std::move(*image) : textPart("[image]"));
        } else if (!part.text.empty()) {
            content.push_back(textPart(part.text));
        }
    }
    messages.push_back(Object{{"content", std::move(content)}, {"role", "user"}});
}

// Puts the cache marker on the last message, whatever its role. It edits a copy and writes it back
// at the end, so the early returns leave the array untouched.
void markLastMessage(Array& messages) {
    if (messages.empty() || !messages.back().ifObject()) {
        return;
    }
    Object last = *messages.back().ifObject();
    const auto content = last.find("content");
    const auto role = last.find("role");
    const bool isUser = role != last.end() && role->second.ifString() && *role->second.ifString() == "user";
    // A string has no place for a marker, so a user's "hi" is rewritten as an array with one text
    // part that carries it. The part copies the text before the assignment below overwrites it.
    if (content != last.end() && content->second.ifString() && !content->second.ifString()->empty() && isUser) {
        Object part{
            {"cache_control", ephemeralCacheControl()}, {"text", *content->second.ifString()}, {"type", "text"}};
        content->second = Array{std::move(part)};
    } else if (content != last.end() && content->second.ifArray() && !content->second.ifArray()->empty()) {
        // With array content the marker goes on the last part, so it covers everything before it
        // as well.
        Array parts = *content->second.ifArray();
        if (!parts.back().ifObject()) {
            return;
        }
        Object part = *parts.back().ifObject();
        part["cache_control"] = ephemeralCacheControl();
        parts.back() = std::move(part);
        content->second = std::move(parts);
    } else {
        // Reached by tool results, assistant messages and empty user content, where the marker
        // sits on the message itself and the content keeps its form.
        last["cache_control"] = ephemeralCacheControl();
    }
    messages.back() = std::move(last);
}

// Renames "input_schema" to "parameters" and nests the result under "function". Missing members
// fall back to an empty string or an empty object; other members of the entry are not carried
// over.
JSONValue toolObject(const Object& entry) {
    const auto member = [&](const char* key, JSONValue fallback) {
        const auto found = entry.find(key);
        return found == entry.end() ? fallback : found->second;
    };
    return Object{{"function", Object{{"description", member("description", "")},
                                      {"name", member("name", "")},
                                      {"parameters", member("input_schema", Object{})}}},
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
        // Forcing one tool takes an object that names it, whereas the other choices are plain
        // strings.
        return Object{{"function", Object{{"name", choice.toolName().value_or("")}}}, {"type", "function"}};
    }
    return "auto";
}

} // namespace

bool OpenAIRequestEncoder::cachingApplies(const RuvoHarness::Model& model) const {
    switch (promptCachingMode_) {
    case PromptCachingMode::disabled:
        return false;
    case PromptCachingMode::enabled:
        return true;
    case PromptCachingMode::inferFromModel:
        return model.vendor() == RuvoHarness::ModelVendor::anthropic;
    }
    return false;
}

// With caching on, up to three markers are set: on the system prompt, on the last message and on
// the last tool.
JSONValue OpenAIRequestEncoder::body(const RuvoHarness::APIMessageRequest& request) const {
    const bool caching = cachingApplies(request.model);
    Object body{
        {"max_completion_tokens", request.maxTokens},
        {"model", request.model.wireModelID().rawValue},
        {"stream", true},
    };
    Array messages;
    if (request.systemPrompt && !request.systemPrompt->empty()) {
        Object part{{"text", *request.systemPrompt}, {"type", "text"}};
        if (caching) {
            part["cache_control"] = ephemeralCacheControl();
        }
        // The system content is an array with or without caching, so turning caching on adds a
        // marker but does not change the shape.
        messages.push_back(Object{{"content", Array{std::move(part)}}, {"role", "system"}});
    }
    for (const ConversationMessage& message : request.messages) {
        if (message.role == ConversationMessage::Role::assistant) {
            messages.push_back(assistantMessage(message));
        } else {
            addUserMessages(message, messages);
        }
    }
    // Has to wait until the loop has appended everything, or the marker would end up on a message
    // that is not the last, and must precede the move into `body`.
    if (caching) {
        markLastMessage(messages);
    }
    body["messages"] = std::move(messages);
    if (const auto& effort = reasoning_.requestedEffort()) {
        body["reasoning_effort"] = effort->rawValue;
    }
    // "tool_choice" is sent only along with "tools"; a request without tools leaves out both.
    if (!request.tools.empty()) {
        std::vector<JSONValue> tools;
        for (const JSONValue& entry : request.tools) {
            if (const Object* object = entry.ifObject()) {
                tools.push_back(toolObject(*object));
            }
        }
        if (caching) {
            // Runs after entries that are not objects were dropped, so the marker lands on the
            // last tool actually sent.
            tools = markingLastToolForCaching(std::move(tools));
        }
        body["tools"] = std::move(tools);
        body["tool_choice"] = toolChoiceValue(request.toolChoice);
    }
    if (includeUsageStreamOption_) {
        body["stream_options"] = Object{{"include_usage", true}};
    }
    return body;
}

std::string OpenAIRequestEncoder::encode(const RuvoHarness::APIMessageRequest& request) const {
    return wireBodyEncoder().encode(body(request));
}

} // namespace RuvoHarnessGateway
