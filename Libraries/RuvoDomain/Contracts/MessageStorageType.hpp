#pragma once

#include <RuvoDomain/Chat/AnyChatMessage.hpp>
#include <RuvoDomain/Phantom.hpp>

#include <vector>

namespace RuvoDomain {

/// A chat's message history. Every operation may wait and may throw the storage's error.
class MessageStorageType {
public:
    virtual ~MessageStorageType() = default;

    virtual void store(const AnyChatMessage& message, const Phantom<Chat, UUID>& chat) = 0;
    /// Oldest first by creation time; empty for a chat without messages.
    [[nodiscard]] virtual std::vector<AnyChatMessage> loadMessages(const Phantom<Chat, UUID>& chat) = 0;
};

} // namespace RuvoDomain
