/*
 * Wraps any content type in an envelope with three identities and describes its members once, in a
 * field table. Equality and the std::hash specialization both work from that table, so a member
 * left out of it would not take part in comparison. The concept asks only for the identities,
 * which lets AnyChatMessage satisfy it as well.
 */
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

    // The getters return references into the envelope, valid only as long as it lives;
    // AnyChatMessage passes them on from its visitors.
    [[nodiscard]] const Phantom<AnyChatMessage, UUID>& identifier() const { return identifier_; }
    [[nodiscard]] const Phantom<Chat, UUID>& chatID() const { return chatID_; }
    [[nodiscard]] const Phantom<TurnEvent, UUID>& turnID() const { return turnID_; }
    [[nodiscard]] const Content& content() const { return content_; }

    // The constraint admits this exact envelope type only, so no implicit conversion takes part in
    // the comparison.
    template <std::same_as<ChatMessage> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }

private:
    Phantom<AnyChatMessage, UUID> identifier_;
    Phantom<Chat, UUID> chatID_;
    Phantom<TurnEvent, UUID> turnID_;
    Content content_;

public:
    // Public because the hash base outside the class needs it, while the member pointers are
    // formed inside, where the private members are accessible. The names are the JSON keys, so
    // renaming one changes the stored form.
    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::canonical>(
            field("identifier", &ChatMessage::identifier_), field("chatID", &ChatMessage::chatID_),
            field("turnID", &ChatMessage::turnID_), field("content", &ChatMessage::content_));
    }();
};

} // namespace RuvoDomain

template <typename Content>
struct std::hash<RuvoDomain::ChatMessage<Content>>
    : Platform::Foundation::FieldTableHash<RuvoDomain::ChatMessage<Content>> {};
