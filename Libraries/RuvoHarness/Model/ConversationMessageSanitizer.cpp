/*
 * Pairs tool calls with their results in one pass over the transcript. The calls of the last kept
 * assistant message wait in pending until the next message that is not skipped settles them, and
 * issuer marks the message to remove if they are not all answered.
 */
#include <RuvoHarness/Model/ConversationMessageSanitizer.hpp>

#include <algorithm>
#include <set>
#include <string>

namespace RuvoHarness {

namespace {

// Calls count only in assistant messages and results only in user messages.
std::set<std::string> toolIDs(const ConversationMessage& message) {
    std::set<std::string> ids;
    for (const auto& block : message.content) {
        if (const auto* use = block.as<ToolUseBlock>(); use && message.role == ConversationMessage::Role::assistant) {
            ids.insert(use->id);
        } else if (const auto* result = block.as<ToolResultBlock>();
                   result && message.role == ConversationMessage::Role::user) {
            ids.insert(result->toolUseId);
        }
    }
    return ids;
}

bool hasToolResults(const ConversationMessage& message) {
    return std::ranges::any_of(message.content, [](const ContentBlock& block) { return block.isToolResult(); });
}

bool hasToolUses(const ConversationMessage& message) {
    return std::ranges::any_of(message.content, [](const ContentBlock& block) { return block.isToolUse(); });
}

} // namespace

std::vector<ConversationMessage> ConversationMessageSanitizer::sanitize(std::span<const ConversationMessage> messages) {
    std::vector<ConversationMessage> output;
    std::set<std::string> pending;
    std::size_t issuer = 0; // position in `output` of the message that issued `pending`

    for (const auto& message : messages) {
        bool isAssistant = message.role == ConversationMessage::Role::assistant;
        if (isAssistant && message.isEffectivelyEmpty()) {
            // Skipped before pending is looked at, so an empty assistant message does not come
            // between calls and their results.
            continue;
        }
        std::set<std::string> ids = toolIDs(message);

        std::set<std::string> keepable;
        if (!pending.empty()) {
            // Both sets are sorted, as includes requires. With calls a and b pending, results a, b
            // and c keep a and b; a result for a alone keeps none, and the issuer is removed.
            if (!isAssistant && std::ranges::includes(ids, pending)) {
                keepable = pending;
            } else {
                output.erase(output.begin() + static_cast<std::ptrdiff_t>(issuer));
            }
            pending.clear();
        }

        if (!isAssistant && hasToolResults(message)) {
            ConversationMessage kept = message;
            std::erase_if(kept.content, [&](const ContentBlock& block) {
                const auto* result = block.as<ToolResultBlock>();
                return result && !keepable.contains(result->toolUseId);
            });
            if (kept.content.empty()) {
                continue;
            }
            output.push_back(std::move(kept));
        } else {
            output.push_back(message);
        }

        if (isAssistant && hasToolUses(message)) {
            // ids holds at least one call here, so a non-empty pending means that issuer is valid.
            pending = std::move(ids);
            issuer = output.size() - 1;
        }
    }
    if (!pending.empty()) {
        output.erase(output.begin() + static_cast<std::ptrdiff_t>(issuer));
    }
    return output;
}

} // namespace RuvoHarness
