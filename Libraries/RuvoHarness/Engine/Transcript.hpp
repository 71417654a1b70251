#pragma once

#include <RuvoHarness/Model/ConversationMessage.hpp>
#include <RuvoHarness/Model/TurnSealBlock.hpp>

#include <Platform/Foundation/UUID.hpp>

#include <vector>

namespace RuvoHarness {

/// The kind of a transcript's last message.
enum class TranscriptTail { empty, userMessage, toolResults, compactionCheckpoint, openAssistant, sealedAssistant };

/// The whole conversation of one engine, messages before the last compaction checkpoint included. Guarded by the
/// engine's actor lock.
struct Transcript {
    std::vector<ConversationMessage> messages;

    /// The checkpoint test comes first, then the role decides.
    [[nodiscard]] TranscriptTail tail() const;

    /// Closes the current turn with `seal` and returns the message that carries it. An assistant tail is replaced in
    /// place, keeping its identity, time, origin and usage but not its tool uses, and `messageID` goes unused;
    /// otherwise a new assistant message of that identifier holding only the seal is appended.
    ConversationMessage seal(const TurnSealBlock& seal, const Platform::Foundation::UUID& messageID);
};

} // namespace RuvoHarness
