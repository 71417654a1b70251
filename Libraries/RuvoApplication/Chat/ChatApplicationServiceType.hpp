#pragma once

#include <RuvoDomain/Cards/HostCard.hpp>
#include <RuvoDomain/Chat/AnyChatMessage.hpp>
#include <RuvoDomain/Chat/Chat.hpp>
#include <RuvoDomain/Phantom.hpp>
#include <RuvoDomain/Telemetry/TelemetrySessionID.hpp>
#include <RuvoDomain/Turn/ChatInputQuery.hpp>
#include <RuvoDomain/Turn/TurnEvent.hpp>

#include <Platform/Concurrency/AsyncStream.hpp>

#include <optional>
#include <string>
#include <vector>

namespace RuvoApplication {

using ChatID = RuvoDomain::Phantom<RuvoDomain::Chat, RuvoDomain::UUID>;
using TurnID = RuvoDomain::Phantom<RuvoDomain::TurnEvent, RuvoDomain::UUID>;

/// What the store's middlewares and the confirmation-card service hold of the chat application service. Every
/// operation may wait; those that may fail throw.
class ChatApplicationServiceType {
public:
    virtual ~ChatApplicationServiceType() = default;

    /// A new subscription to the merged turn events of every chat, from now on; it never ends by itself.
    [[nodiscard]] virtual Platform::Concurrency::AsyncStream<RuvoDomain::TurnEvent> events() = 0;
    [[nodiscard]] virtual RuvoDomain::Chat createNewChat() = 0;
    virtual void startChat(const ChatID& chat) = 0;
    virtual void send(const RuvoDomain::ChatInputQuery& query, const ChatID& chat) = 0;
    virtual void cancelTurn(const ChatID& chat) = 0;
    virtual void deleteChat(const ChatID& chat) = 0;
    [[nodiscard]] virtual std::vector<RuvoDomain::AnyChatMessage> loadHistory(const ChatID& chat) = 0;
    virtual void setActiveChat(const ChatID& chat) = 0;
    [[nodiscard]] virtual std::optional<RuvoDomain::Chat> restoreActiveChat() = 0;
    /// For a chat begun because the stored chats could not be read yet: once they are, restores the active one as
    /// `restoreActiveChat` does and gives it to `restored`, when it is another than `begun`. Nothing else is asked.
    virtual void restoreActiveChatOnceRead(const ChatID& begun, std::function<void(RuvoDomain::Chat)> restored) {
        static_cast<void>(begun);
        static_cast<void>(restored);
    }
    /// Shows a host card in the chat's turn; never fails.
    virtual void publish(const RuvoDomain::HostCard& card, const ChatID& chat, const TurnID& turn) = 0;
    /// Announces a request queued in the chat's turn; never fails.
    virtual void queue(const std::string& text, const ChatID& chat, const TurnID& turn) {
        static_cast<void>(text);
        static_cast<void>(chat);
        static_cast<void>(turn);
    }
    /// Answers at once, from any thread.
    [[nodiscard]] virtual std::optional<RuvoDomain::TelemetrySessionID> telemetrySessionID(const ChatID& chat) const {
        static_cast<void>(chat);
        return std::nullopt;
    }
};

} // namespace RuvoApplication
