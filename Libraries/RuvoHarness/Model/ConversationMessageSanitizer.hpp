#pragma once

#include <RuvoHarness/Model/ConversationMessage.hpp>

#include <span>
#include <vector>

namespace RuvoHarness {

/// Turns a stored transcript into one a model provider accepts.
struct ConversationMessageSanitizer {
    /// Drops empty assistant messages, removes an assistant message whose tool calls the very next user message does
    /// not all answer (and tool calls left unanswered at the end), and drops tool results that answer nothing; a user
    /// message left without blocks by that is dropped too. Everything else is copied unchanged.
    [[nodiscard]] static std::vector<ConversationMessage> sanitize(std::span<const ConversationMessage> messages);
};

} // namespace RuvoHarness
