/*
 * Routes each chat operation to the use case registered under the chat's identifier, and pumps
 * that use case's events into the one subject behind `events`. A chat enters the map through
 * `createNewChat` or `restoreActiveChat`; until then `startChat`, `send`, `cancelTurn` and
 * `setActiveChat` throw `chatNotFound`, while `publish` and `queue` quietly do nothing.
 * Registering also starts a task that runs `forward`, which hands an event to subscribers first
 * and stores its message second. Dropping the map entry is what ends that task.
 */
#include <RuvoApplication/Chat/ChatApplicationService.hpp>

#include <RuvoApplication/Chat/ChatError.hpp>

#include <RuvoDomain/Chat/ChatMessage.hpp>
#include <RuvoDomain/Chat/SystemMessageContent.hpp>

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <algorithm>

namespace RuvoApplication {

using namespace RuvoDomain;
namespace Concurrency = Platform::Concurrency;

/// One map entry: a use case and the task that forwards its events. Releasing the box cancels the task without
/// waiting for it, since the release happens under the map's lock, which the task itself takes for every event.
class ChatApplicationService::UsecaseBox {
public:
    UsecaseBox(std::shared_ptr<ChatUsecaseType> usecase, Concurrency::Task<void> eventSubscription)
        : usecase(std::move(usecase)), eventSubscription(std::move(eventSubscription)) {}
    // The box goes with the last map copy that holds it, so a lookup still reading an older map
    // can delay this cancel.
    ~UsecaseBox() { eventSubscription.cancel(); }
    // A copy being destroyed would cancel the task that the other box still relies on.
    UsecaseBox(const UsecaseBox&) = delete;
    UsecaseBox& operator=(const UsecaseBox&) = delete;

    // Shared, so a caller that fetched the use case can finish its call after the entry is gone.
    const std::shared_ptr<ChatUsecaseType> usecase;
    const Concurrency::Task<void> eventSubscription;
};

// The map starts out empty rather than null, so lookups dereference it without a check.
ChatApplicationService::ChatApplicationService(std::shared_ptr<ChatUsecaseFactoryType> usecaseFactory,
                                               std::shared_ptr<ChatStorageType> chatStorage,
                                               std::shared_ptr<MessageStorageType> messageStorage,
                                               std::function<Platform::Foundation::Date()> now)
    : chatUsecases_(std::make_shared<const std::unordered_map<ChatID, std::shared_ptr<UsecaseBox>>>()),
      chatUsecaseFactory_(std::move(usecaseFactory)), chatStorage_(std::move(chatStorage)),
      messageStorage_(std::move(messageStorage)),
      logger_(RuvoLoggingCore::Logger::root().subLogger("ChatApplicationService", {}, true)), now_(std::move(now)) {}

ChatApplicationService::~ChatApplicationService() = default;

Concurrency::AsyncStream<TurnEvent> ChatApplicationService::events() {
    return eventSubject_.subscribe();
}

Chat ChatApplicationService::createNewChat() {
    const ChatID chat(UUID::random());
    // Storage comes first: if it throws, no use case is registered for a chat that was not stored.
    Chat created = chatStorage_->createChat(chat);
    registerUsecase(chat, chatUsecaseFactory_->makeUsecase(chat));
    return created;
}

void ChatApplicationService::startChat(const ChatID& chat) {
    usecase(chat)->start();
}

void ChatApplicationService::send(const ChatInputQuery& query, const ChatID& chat) {
    usecase(chat)->send(query);
}

void ChatApplicationService::cancelTurn(const ChatID& chat) {
    usecase(chat)->cancel();
}

void ChatApplicationService::deleteChat(const ChatID& chat) {
    chatStorage_->deleteChat(chat);
    // Builds a new map and swaps it in, since readers may hold the old one. With chats A and B,
    // deleting A installs a map of B alone, while a lookup begun earlier still sees both. An
    // unknown chat skips the copy.
    chatUsecases_.mutate([&](Map& map) {
        if (map->contains(chat)) {
            auto next = std::make_shared<std::unordered_map<ChatID, std::shared_ptr<UsecaseBox>>>(*map);
            next->erase(chat);
            map = std::move(next);
        }
    });
}

std::vector<AnyChatMessage> ChatApplicationService::loadHistory(const ChatID& chat) {
    return messageStorage_->loadMessages(chat);
}

void ChatApplicationService::setActiveChat(const ChatID& chat) {
    // Called only for its throw: an unknown chat is refused before the stored active chat changes.
    static_cast<void>(usecase(chat));
    chatStorage_->setActiveChat(chat);
}

std::optional<Chat> ChatApplicationService::restoreActiveChat() {
    const auto stored = chatStorage_->loadActiveChatID();
    if (!stored) {
        return std::nullopt;
    }
    const auto chats = chatStorage_->loadAllChats();
    // The stored identifier may name a chat that is not among the stored chats; then nothing is
    // restored and no use case is made.
    const auto found =
        std::ranges::find_if(chats, [&](const Chat& chat) { return chat.identifier().value() == stored->value(); });
    if (found == chats.end()) {
        return std::nullopt;
    }
    registerUsecase(*stored, chatUsecaseFactory_->makeUsecase(*stored));
    return Chat(*stored);
}

void ChatApplicationService::restoreActiveChatOnceRead(const ChatID& begun, std::function<void(Chat)> restored) {
    // The callback holds the service weakly, so waiting for the storage does not keep it alive; if
    // it is gone by then, `restored` is not called.
    chatStorage_->whenHistoryRead([weak = weak_from_this(), begun, restored = std::move(restored)] {
        // Off the thread that read the chats, which the restore reads again.
        Concurrency::Task<void>([weak, begun, restored] {
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            try {
                // The chat begun is the one the file holds active where it held none: its use case, with a turn
                // perhaps under way, stays.
                if (const auto stored = self->chatStorage_->loadActiveChatID(); !stored || *stored == begun) {
                    return;
                }
                if (auto chat = self->restoreActiveChat(); chat && chat->identifier() != begun) {
                    restored(*std::move(chat));
                }
            } catch (...) {
                // The chat begun stays.
            }
        });
    });
}

void ChatApplicationService::publish(const HostCard& card, const ChatID& chat, const TurnID& turn) {
    if (!hasEntry(chat)) {
        return;
    }
    // The identifier comes from the card instead of being random, so publishing a card with the
    // same `messageID` again yields a message with the same identifier.
    const AnyChatMessage message(
        ChatMessage<SystemMessageContent>(card.messageID(), chat, turn, card.messageContent()));
    eventSubject_.send(TurnEvent(turn, chat, TurnEvent::Kind::message(message), now_()));
    // Subscribers already have the card here, so a failed write costs only its persistence and is
    // logged, not thrown.
    try {
        messageStorage_->store(message, chat);
    } catch (...) {
        logger_.log(std::current_exception(), "Failed to persist host card for chat " + describing(chat));
    }
}

void ChatApplicationService::queue(const std::string& text, const ChatID& chat, const TurnID& turn) {
    if (!hasEntry(chat)) {
        return;
    }
    // Only announced to subscribers; unlike a card, the request is not written to storage here.
    eventSubject_.send(TurnEvent(turn, chat, TurnEvent::Kind::requestQueued(text), now_()));
}

std::optional<TelemetrySessionID> ChatApplicationService::telemetrySessionID(const ChatID& chat) const {
    // This copy of the pointer keeps the entry alive while the use case is asked, with the map's
    // lock already released.
    const Map map = chatUsecases_.value();
    const auto entry = map->find(chat);
    if (entry == map->end()) {
        return std::nullopt;
    }
    return entry->second->usecase->telemetrySessionID();
}

std::shared_ptr<ChatUsecaseType> ChatApplicationService::usecase(const ChatID& chat) const {
    const Map map = chatUsecases_.value();
    const auto entry = map->find(chat);
    if (entry == map->end()) {
        throw ChatError::chatNotFound(chat);
    }
    return entry->second->usecase;
}

bool ChatApplicationService::hasEntry(const ChatID& chat) const {
    return chatUsecases_.value()->contains(chat);
}

void ChatApplicationService::registerUsecase(const ChatID& chat, std::shared_ptr<ChatUsecaseType> usecase) {
    // The task is created under the map's lock, so its first `hasEntry` check waits until the
    // entry is in place. Started earlier, it could drop an event as belonging to an unknown chat.
    chatUsecases_.mutate([&](Map& map) {
        // The task holds the service weakly until it runs, and strongly while it forwards.
        Concurrency::Task<void> forwarding([weak = weak_from_this(), usecase, chat] {
            if (auto service = weak.lock()) {
                service->forward(*usecase, chat);
            }
        });
        // Assigning over an existing entry releases its box, which cancels the forwarding of the
        // use case it replaces.
        auto next = std::make_shared<std::unordered_map<ChatID, std::shared_ptr<UsecaseBox>>>(*map);
        (*next).insert_or_assign(chat, std::make_shared<UsecaseBox>(std::move(usecase), std::move(forwarding)));
        map = std::move(next);
    });
}

// Blocks in `next` between events and returns when the stream ends or the task is cancelled. An
// exception from a subscriber or the storage is logged inside the loop, so one bad event does not
// stop the later ones.
void ChatApplicationService::forward(ChatUsecaseType& usecase, const ChatID& chat) {
    auto events = usecase.events().makeIterator();
    while (auto event = events.next()) {
        // An element that arrived while the release was cancelling this task is not passed on.
        if (Concurrency::isCancelled()) {
            return;
        }
        // Covers the gap between an entry's removal and the cancel reaching this task.
        if (!hasEntry(chat)) {
            continue;
        }
        try {
            eventSubject_.send(*event);
        } catch (...) {
            logger_.log(std::current_exception(), "Failed to pass on an event of chat " + describing(chat));
            // A message the chat does not show (no memory left for its copy, a long reply's) is told as the turn's
            // failure in its place; streamed text is shown again by the next event.
            if (!event->kind().isTransient()) {
                passOnFailure(*event);
            }
        }
        // Stands outside the `try` above, so a message that subscribers could not take is still
        // stored. For such a message the order is: log, send the failure, store the original.
        if (const AnyChatMessage* message = event->kind().message()) {
            try {
                messageStorage_->store(*message, event->chatID());
            } catch (...) {
                logger_.log(std::current_exception(),
                            "Failed to persist message for chat " + describing(event->chatID()));
            }
        }
    }
}

// The failure carries the lost event's turn and chat, so it lands in the same turn, but has a
// fresh identifier as a message of its own. It is sent without being stored.
void ChatApplicationService::passOnFailure(const TurnEvent& lost) {
    const auto reason = TurnFailureReason::generic("the chat could not take what the turn sent");
    const AnyChatMessage message(ChatMessage<SystemMessageContent>(
        Phantom<AnyChatMessage, UUID>(UUID::random()), lost.chatID(), lost.identifier(),
        SystemMessageContent(SystemMessageContent::Kind::turnFailure(reason))));
    // A second failure is only logged; it does not lead to another attempt.
    try {
        eventSubject_.send(TurnEvent(lost.identifier(), lost.chatID(), TurnEvent::Kind::message(message), now_()));
    } catch (...) {
        logger_.log(std::current_exception(), "Failed to pass on the failure of chat " + describing(lost.chatID()));
    }
}

} // namespace RuvoApplication
