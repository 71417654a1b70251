/*
 * Classifies the last message and uses that to decide how a turn is closed: an assistant tail
 * takes the seal itself, while every other tail, an empty transcript included, gets a new message
 * for it.
 */
#include <RuvoHarness/Engine/Transcript.hpp>

#include <Platform/Foundation/Date.hpp>

#include <algorithm>

namespace RuvoHarness {

TranscriptTail Transcript::tail() const {
    if (messages.empty()) {
        return TranscriptTail::empty;
    }
    const ConversationMessage& last = messages.back();
    if (last.isCompactionCheckpoint()) {
        return TranscriptTail::compactionCheckpoint;
    }
    const auto has = [&](ContentBlock::Case kind) {
        return std::ranges::any_of(last.content, [&](const ContentBlock& block) { return block.kind() == kind; });
    };
    if (last.role == ConversationMessage::Role::assistant) {
        return has(ContentBlock::Case::turnSeal) ? TranscriptTail::sealedAssistant : TranscriptTail::openAssistant;
    }
    // One tool result anywhere in the message is enough, even beside ordinary text.
    return has(ContentBlock::Case::toolResult) ? TranscriptTail::toolResults : TranscriptTail::userMessage;
}

ConversationMessage Transcript::seal(const TurnSealBlock& seal, const Platform::Foundation::UUID& messageID) {
    const TranscriptTail current = tail();
    if (current == TranscriptTail::openAssistant || current == TranscriptTail::sealedAssistant) {
        ConversationMessage& last = messages.back();
        // Nothing follows the last message, so its tool uses have no results after it; keeping
        // them would leave them unanswered in a closed turn.
        std::erase_if(last.content,
                      [](const ContentBlock& block) { return block.kind() == ContentBlock::Case::toolUse; });
        last.content.emplace_back(seal);
        // Returns a copy, so later changes to `messages` do not reach the caller's value.
        return last;
    }
    messages.emplace_back(messageID, Platform::Foundation::Date::now(), ConversationMessage::Role::assistant,
                          std::vector<ContentBlock>{seal}, std::nullopt, std::nullopt);
    return messages.back();
}

} // namespace RuvoHarness
