#pragma once

#include <RuvoApplication/Chat/ChatApplicationServiceType.hpp>

#include <RuvoDomain/Contracts/ChatStorageType.hpp>
#include <RuvoDomain/Contracts/ChatUsecaseFactoryType.hpp>
#include <RuvoDomain/Contracts/MessageStorageType.hpp>

#include <RuvoFoundationExtensions/Atomic.hpp>
#include <RuvoLoggingCore/Logger.hpp>

#include <DXRedux/PassthroughSubject.hpp>

#include <Platform/Foundation/Date.hpp>

#include <concepts>
#include <functional>
#include <memory>
#include <unordered_map>

namespace RuvoApplication {

/// Keeps one use case per chat, starts, feeds and cancels its turns, and merges the turn events of every use case
/// into one stream, writing message events to the chat storage on the way. Not an actor: its one mutable state,
/// the map of use cases, sits behind one lock, and use cases are called only after it is released. Held by
/// `std::shared_ptr` (see `make`).
class ChatApplicationService final : public ChatApplicationServiceType,
                                     public std::enable_shared_from_this<ChatApplicationService> {
public:
    /// `storage` is the one object that keeps both chats and messages; `now` stamps published cards and queued
    /// requests.
    template <typename Storage>
    requires std::derived_from<Storage, RuvoDomain::ChatStorageType> &&
        std::derived_from<Storage, RuvoDomain::MessageStorageType>
    [[nodiscard]] static std::shared_ptr<ChatApplicationService>
    make(std::shared_ptr<RuvoDomain::ChatUsecaseFactoryType> usecaseFactory, const std::shared_ptr<Storage>& storage,
         std::function<Platform::Foundation::Date()> now = Platform::Foundation::Date::now) {
        return std::shared_ptr<ChatApplicationService>(
            new ChatApplicationService(std::move(usecaseFactory), storage, storage, std::move(now)));
    }

    ~ChatApplicationService() override;

    [[nodiscard]] Platform::Concurrency::AsyncStream<RuvoDomain::TurnEvent> events() override;
    [[nodiscard]] RuvoDomain::Chat createNewChat() override;
    void startChat(const ChatID& chat) override;
    void send(const RuvoDomain::ChatInputQuery& query, const ChatID& chat) override;
    void cancelTurn(const ChatID& chat) override;
    /// Deletes from storage first; a failure there keeps the use case. Never reports `chatNotFound` and does not
    /// cancel the use case: a caller that wants the turn stopped cancels it first.
    void deleteChat(const ChatID& chat) override;
    [[nodiscard]] std::vector<RuvoDomain::AnyChatMessage> loadHistory(const ChatID& chat) override;
    void setActiveChat(const ChatID& chat) override;
    /// Registers a new use case for the stored active chat (replacing any) and answers a bare chat of its
    /// identifier.
    [[nodiscard]] std::optional<RuvoDomain::Chat> restoreActiveChat() override;
    /// The restore runs in a task of its own, after the storage has read its chats.
    void restoreActiveChatOnceRead(const ChatID& begun, std::function<void(RuvoDomain::Chat)> restored) override;
    void publish(const RuvoDomain::HostCard& card, const ChatID& chat, const TurnID& turn) override;
    void queue(const std::string& text, const ChatID& chat, const TurnID& turn) override;
    [[nodiscard]] std::optional<RuvoDomain::TelemetrySessionID> telemetrySessionID(const ChatID& chat) const override;

private:
    class UsecaseBox;
    /// Copied on write, so that a lookup copies one pointer.
    using Map = std::shared_ptr<const std::unordered_map<ChatID, std::shared_ptr<UsecaseBox>>>;

    ChatApplicationService(std::shared_ptr<RuvoDomain::ChatUsecaseFactoryType> usecaseFactory,
                           std::shared_ptr<RuvoDomain::ChatStorageType> chatStorage,
                           std::shared_ptr<RuvoDomain::MessageStorageType> messageStorage,
                           std::function<Platform::Foundation::Date()> now);

    [[nodiscard]] std::shared_ptr<RuvoDomain::ChatUsecaseType> usecase(const ChatID& chat) const;
    [[nodiscard]] bool hasEntry(const ChatID& chat) const;
    void registerUsecase(const ChatID& chat, std::shared_ptr<RuvoDomain::ChatUsecaseType> usecase);
    void forward(RuvoDomain::ChatUsecaseType& usecase, const ChatID& chat);
    /// Shows the turn of `lost`, an event the subscribers could not take, as failed.
    void passOnFailure(const RuvoDomain::TurnEvent& lost);

    RuvoFoundationExtensions::Atomic<Map> chatUsecases_;
    const std::shared_ptr<RuvoDomain::ChatUsecaseFactoryType> chatUsecaseFactory_;
    const std::shared_ptr<RuvoDomain::ChatStorageType> chatStorage_;
    const std::shared_ptr<RuvoDomain::MessageStorageType> messageStorage_;
    DXRedux::PassthroughSubject<RuvoDomain::TurnEvent> eventSubject_;
    const RuvoLoggingCore::Logger logger_;
    const std::function<Platform::Foundation::Date()> now_;
};

} // namespace RuvoApplication
