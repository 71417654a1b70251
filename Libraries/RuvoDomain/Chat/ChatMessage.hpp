#pragma once

#include <RuvoDomain/Phantom.hpp>

#include <Platform/Foundation/JSONCoding.hpp>

#include <concepts>
#include <cstddef>
#include <functional>

namespace RuvoDomain {

/// The three identities every chat message carries.
template <typename T>
concept ChatMessageType = requires(const T& message) {
    { message.identifier() } -> std::convertible_to<Phantom<AnyChatMessage, UUID>>;
    { message.chatID() } -> std::convertible_to<Phantom<Chat, UUID>>;
    { message.turnID() } -> std::convertible_to<Phantom<TurnEvent, UUID>>;
};

/// The envelope of a chat message: which message, of which chat, produced in which turn, around its content.
///
/// JSON: {"identifier":{"value":…},"chatID":{"value":…},"turnID":{"value":…},"content":…}, all required.
template <typename Content> class ChatMessage {
public:
    ChatMessage(Phantom<AnyChatMessage, UUID> identifier, Phantom<Chat, UUID> chatID, Phantom<TurnEvent, UUID> turnID,
                Content content)
        : identifier_(std::move(identifier)), chatID_(std::move(chatID)), turnID_(std::move(turnID)),
          content_(std::move(content)) {}

    [[nodiscard]] const Phantom<AnyChatMessage, UUID>& identifier() const { return identifier_; }
    [[nodiscard]] const Phantom<Chat, UUID>& chatID() const { return chatID_; }
    [[nodiscard]] const Phantom<TurnEvent, UUID>& turnID() const { return turnID_; }
    [[nodiscard]] const Content& content() const { return content_; }

    friend bool operator==(const ChatMessage&, const ChatMessage&) = default;

    void encode(Platform::Foundation::Encoder& encoder) const {
        auto container = encoder.container();
        container.encode("identifier", identifier_);
        container.encode("chatID", chatID_);
        container.encode("turnID", turnID_);
        container.encode("content", content_);
    }
    static ChatMessage decode(const Platform::Foundation::Decoder& decoder) {
        const auto container = decoder.container();
        auto identifier = container.decode<Phantom<AnyChatMessage, UUID>>("identifier");
        auto chatID = container.decode<Phantom<Chat, UUID>>("chatID");
        auto turnID = container.decode<Phantom<TurnEvent, UUID>>("turnID");
        auto content = container.decode<Content>("content");
        return ChatMessage(std::move(identifier), std::move(chatID), std::move(turnID), std::move(content));
    }

private:
    Phantom<AnyChatMessage, UUID> identifier_;
    Phantom<Chat, UUID> chatID_;
    Phantom<TurnEvent, UUID> turnID_;
    Content content_;
};

} // namespace RuvoDomain

template <typename Content> struct std::hash<RuvoDomain::ChatMessage<Content>> {
    std::size_t operator()(const RuvoDomain::ChatMessage<Content>& message) const {
        return Platform::Foundation::hashValues(message.identifier(), message.chatID(), message.turnID(),
                                                message.content());
    }
};
