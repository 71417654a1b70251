#pragma once

#include <RuvoApplication/Store/SelectedDestination.hpp>
#include <RuvoApplication/Store/VoiceInput.hpp>

#include <RuvoDomain/Chat/Chat.hpp>

#include <optional>
#include <unordered_map>

namespace RuvoApplication {

/// Everything the chat screens show about chats, held by the assistant store.
struct AssistantState {
    SelectedDestination selectedDestination = SelectedDestination::createNewChat();
    /// The reduced state of every chat seen since start.
    std::unordered_map<ChatID, RuvoDomain::Chat> chatStates;
    VoiceInputState voiceInput;

    /// The selected chat; absent on the new-chat screen.
    [[nodiscard]] std::optional<ChatID> activeChatID() const { return selectedDestination.chatID(); }

    friend bool operator==(const AssistantState&, const AssistantState&) = default;
};

} // namespace RuvoApplication
