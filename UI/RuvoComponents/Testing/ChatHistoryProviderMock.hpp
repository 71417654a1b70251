#pragma once

#include <RuvoComponents/Transcript/ChatHistoryProviderType.hpp>

#include <Platform/Concurrency/AsyncBroadcast.hpp>

#include <vector>

namespace RuvoComponents {

/// An in-memory history provider for previews and tests. `newMessages()` subscribes at once to a passthrough:
/// each stream gets every batch sent after it was asked for, and batches sent while nobody listens are dropped.
class ChatHistoryProviderMock final : public ChatHistoryProviderType {
public:
    explicit ChatHistoryProviderMock(std::vector<ChatUIMessage> initial) : initial(std::move(initial)) {}

    [[nodiscard]] std::vector<ChatUIMessage> loadMessages() override { return initial; }
    [[nodiscard]] Platform::Concurrency::AsyncStream<std::vector<ChatUIMessage>> newMessages() override {
        return subject.subscribe();
    }

    void send(const std::vector<ChatUIMessage>& batch) const { subject.send(batch); }

    const std::vector<ChatUIMessage> initial;
    const Platform::Concurrency::AsyncBroadcast<std::vector<ChatUIMessage>> subject;
};

} // namespace RuvoComponents
