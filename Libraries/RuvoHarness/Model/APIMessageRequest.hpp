#pragma once

#include <RuvoHarness/Model/ConversationMessage.hpp>
#include <RuvoHarness/Model/JSONValue.hpp>
#include <RuvoHarness/Model/Model.hpp>
#include <RuvoHarness/Model/ToolChoice.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace RuvoHarness {

/// One model call: the transcript and tools to send and the limits to send them with. Each provider wire encodes
/// it in its own way.
struct APIMessageRequest {
    Model model;
    /// Oldest first.
    std::vector<ConversationMessage> messages;
    std::optional<std::string> systemPrompt;
    /// The most output tokens the reply may have.
    std::int64_t maxTokens = 0;
    /// One JSON object per tool, in the order given.
    std::vector<JSONValue> tools;
    ToolChoice toolChoice;

    /// A copy whose messages have lost their reasoning blocks; every message stays, with its identity, time, role,
    /// origin and usage, and every other block keeps its place.
    [[nodiscard]] APIMessageRequest strippingReasoning() const;

    friend bool operator==(const APIMessageRequest&, const APIMessageRequest&) = default;
};

} // namespace RuvoHarness
