#pragma once

#include <RuvoHarnessGateway/Clients/PromptCachingMode.hpp>
#include <RuvoHarnessGateway/Clients/ReasoningMode.hpp>

#include <RuvoHarness/Model/APIMessageRequest.hpp>

#include <optional>
#include <string>
#include <vector>

namespace RuvoHarnessGateway {

/// The messages with the reasoning blocks dropped that must not go back to the provider: every assistant message
/// but the last loses them, and the last keeps them only while `replaysHistory` and when its recorded model (the
/// provider lower-cased, the requested model exactly, each only when recorded) matches `model`.
[[nodiscard]] std::vector<RuvoHarness::ConversationMessage>
replayableMessages(const std::vector<RuvoHarness::ConversationMessage>& messages, const RuvoHarness::Model& model,
                   bool replaysHistory);

/// The image object {"source": {"data", "media_type", "type": "base64"}, "type": "image"} of a PNG, JPEG, GIF or
/// WEBP file; none when the file cannot be read or is of another kind.
[[nodiscard]] std::optional<RuvoHarness::JSONValue> anthropicImageObject(const Platform::Foundation::URL& file);

/// Writes the JSON body of one Anthropic Messages request: keys sorted at every depth, "/" escaped. Holds no
/// mutable state.
class AnthropicRequestEncoder {
public:
    AnthropicRequestEncoder(PromptCachingMode promptCachingMode, ReasoningMode reasoning)
        : promptCachingMode_(promptCachingMode), reasoning_(std::move(reasoning)) {}

    /// Throws only the JSON encoder's error (a number that is not finite).
    [[nodiscard]] std::string encode(const RuvoHarness::APIMessageRequest& request) const;

    /// The body as a value, before it is written.
    [[nodiscard]] RuvoHarness::JSONValue body(const RuvoHarness::APIMessageRequest& request) const;

    [[nodiscard]] std::vector<RuvoHarness::ConversationMessage>
    replayableMessages(const std::vector<RuvoHarness::ConversationMessage>& messages,
                       const RuvoHarness::Model& model) const {
        return RuvoHarnessGateway::replayableMessages(messages, model, reasoning_.replaysHistory());
    }

    [[nodiscard]] PromptCachingMode promptCachingMode() const { return promptCachingMode_; }
    [[nodiscard]] const ReasoningMode& reasoning() const { return reasoning_; }

private:
    PromptCachingMode promptCachingMode_;
    ReasoningMode reasoning_;
};

} // namespace RuvoHarnessGateway
