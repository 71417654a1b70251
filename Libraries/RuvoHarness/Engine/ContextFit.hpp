#pragma once

#include <RuvoHarness/Model/ConversationMessage.hpp>
#include <RuvoHarness/Model/JSONValue.hpp>
#include <RuvoHarness/Model/Model.hpp>

#include <cstdint>
#include <vector>

namespace RuvoHarness {

/// The last step before a request leaves: what compaction could not shrink (one message larger than the window, in
/// the protected tail) is cut so that the request fits the model's context window. Only what is sent changes; the
/// transcript keeps every message whole.
class ContextFit {
public:
    ContextFit() = delete;

    /// The tokens a request to `model` leaves for its messages once `outputTokens` are reserved for the reply and
    /// `fixedTokens` (system prompt, tool schemas, instructions) are counted; never below 0.
    [[nodiscard]] static std::int64_t messageRoom(const Model& model, std::int64_t outputTokens,
                                                  std::int64_t fixedTokens);
    /// The estimate of the tool schemas as they are sent.
    [[nodiscard]] static std::int64_t schemaTokens(const std::vector<JSONValue>& schemas);

    /// While the messages' estimate is above `room`, cuts the longest text (a text block, a text-only tool result or
    /// a summary) to what fits, keeping its head and tail around a note of how many characters were left out.
    /// Messages that fit come back unchanged; images and tool calls are never cut.
    [[nodiscard]] static std::vector<ConversationMessage> cutToFit(std::vector<ConversationMessage> messages,
                                                                   std::int64_t room, const ModelVendor& vendor);
};

} // namespace RuvoHarness
