#pragma once

#include <RuvoModule/Transcript/ChatMessagesConverter.hpp>

#include <RuvoComponents/Transcript/ChatHistoryProviderType.hpp>

#include <RuvoApplication/Chat/ChatApplicationServiceType.hpp>

#include <functional>
#include <memory>
#include <vector>

namespace RuvoModule {

/// The message source of one chat's transcript: its stored history with the reply votes, then the rows of its live
/// turn events. Its fields never change, so it may be shared between tasks.
class ChatHistoryProvider final : public RuvoComponents::ChatHistoryProviderType {
public:
    using ChatID = RuvoApplication::ChatID;
    /// The chat's votes by turn; may wait, never fails.
    using LoadVotes = std::function<ChatMessagesConverter::Votes(const ChatID&)>;

    /// `messagesConverter` belongs to this chat alone: it keeps the state of the chat's running turns.
    ChatHistoryProvider(ChatID chatID, std::shared_ptr<RuvoApplication::ChatApplicationServiceType> useCase,
                        std::shared_ptr<ChatMessagesConverter> messagesConverter, LoadVotes loadVotes);

    /// The stored transcript; empty when the history cannot be read.
    [[nodiscard]] std::vector<RuvoComponents::ChatUIMessage> loadMessages() override;
    /// A new pipeline over the service's events: this chat's events, one at a time, each event's rows as one batch,
    /// empty batches left out. Iterate one such stream per provider, since every event advances the converter.
    [[nodiscard]] Platform::Concurrency::AsyncStream<std::vector<RuvoComponents::ChatUIMessage>> newMessages() override;

    const ChatID chatID;
    const std::shared_ptr<RuvoApplication::ChatApplicationServiceType> useCase;
    const std::shared_ptr<ChatMessagesConverter> messagesConverter;
    const LoadVotes loadVotes;
};

} // namespace RuvoModule
