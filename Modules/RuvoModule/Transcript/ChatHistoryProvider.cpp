#include <RuvoModule/Transcript/ChatHistoryProvider.hpp>

#include <utility>

namespace RuvoModule {

using Batch = std::vector<RuvoComponents::ChatUIMessage>;

ChatHistoryProvider::ChatHistoryProvider(ChatID chatID,
                                         std::shared_ptr<RuvoApplication::ChatApplicationServiceType> useCase,
                                         std::shared_ptr<ChatMessagesConverter> messagesConverter, LoadVotes loadVotes)
    : chatID(std::move(chatID)), useCase(std::move(useCase)), messagesConverter(std::move(messagesConverter)),
      loadVotes(std::move(loadVotes)) {}

Batch ChatHistoryProvider::loadMessages() {
    std::vector<RuvoDomain::AnyChatMessage> stored;
    try {
        stored = useCase->loadHistory(chatID);
    } catch (...) {
        // An unreadable history shows as an empty chat, without a word.
        return {};
    }
    return messagesConverter->messages(stored, loadVotes(chatID));
}

Platform::Concurrency::AsyncStream<Batch> ChatHistoryProvider::newMessages() {
    // Pulled by the consumer: the next event is read only when the previous batch has been taken.
    return Platform::Concurrency::AsyncStream<Batch>::unfolding(
        [events = useCase->events().makeIterator(), chat = chatID,
         converter = messagesConverter]() mutable -> std::optional<Batch> {
            while (auto event = events.next()) {
                if (!(event->chatID() == chat)) {
                    continue;
                }
                if (auto rows = converter->messages(*event); !rows.empty()) {
                    return rows;
                }
            }
            return std::nullopt;
        });
}

} // namespace RuvoModule
