#pragma once

#include <RuvoComponents/Transcript/ChatUIMessage.hpp>

#include <Platform/Concurrency/AsyncStream.hpp>

#include <vector>

namespace RuvoComponents {

/// The message source of one chat: the transcript loads the current list once and then follows the batches.
class ChatHistoryProviderType {
public:
    virtual ~ChatHistoryProviderType() = default;

    /// The chat's current transcript; blocks the calling task until it is ready and never fails.
    [[nodiscard]] virtual std::vector<ChatUIMessage> loadMessages() = 0;
    /// The batches published after the load.
    [[nodiscard]] virtual Platform::Concurrency::AsyncStream<std::vector<ChatUIMessage>> newMessages() = 0;

protected:
    ChatHistoryProviderType() = default;
    ChatHistoryProviderType(const ChatHistoryProviderType&) = default;
    ChatHistoryProviderType& operator=(const ChatHistoryProviderType&) = default;
};

} // namespace RuvoComponents
