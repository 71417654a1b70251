#pragma once

#include <RuvoDomain/Chat/Chat.hpp>
#include <RuvoDomain/Phantom.hpp>

#include <functional>
#include <optional>
#include <vector>

namespace RuvoDomain {

/// The stored chats and the remembered active chat. Every operation may wait and may throw the storage's error.
class ChatStorageType {
public:
    virtual ~ChatStorageType() = default;

    /// Stores a new chat created now and returns it in its initial state; fails when the identifier is stored.
    [[nodiscard]] virtual Chat createChat(const Phantom<Chat, UUID>& chat) = 0;
    /// Removes the chat with its messages, votes and harness session; an unknown chat is no error.
    virtual void deleteChat(const Phantom<Chat, UUID>& chat) = 0;
    /// Every stored chat, the most recently created first, each in its initial state.
    [[nodiscard]] virtual std::vector<Chat> loadAllChats() = 0;
    /// Remembers the active chat; absent forgets it.
    virtual void setActiveChat(const std::optional<Phantom<Chat, UUID>>& chat) = 0;
    [[nodiscard]] virtual std::optional<Phantom<Chat, UUID>> loadActiveChatID() = 0;
    /// Runs `then` once the stored chats have been read, on whatever thread reads them: at once for a storage that
    /// holds them in hand or has read them. Until then the storage answers from what it holds without them.
    virtual void whenHistoryRead(std::function<void()> then) { then(); }
};

} // namespace RuvoDomain
