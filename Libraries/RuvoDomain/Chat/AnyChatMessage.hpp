#pragma once

#include <RuvoDomain/Chat/ChatMessage.hpp>
#include <RuvoDomain/Chat/SystemMessageContent.hpp>
#include <RuvoDomain/Turn/AssistantReply.hpp>
#include <RuvoDomain/Turn/DirectToolCall.hpp>
#include <RuvoDomain/Turn/ToolCallReply.hpp>
#include <RuvoDomain/Turn/ToolCallResultReply.hpp>
#include <RuvoDomain/Turn/UserQuery.hpp>

#include <Platform/Foundation/JSONCoding.hpp>

#include <cstddef>
#include <functional>
#include <variant>

namespace RuvoDomain {

/// A chat message of any of the six kinds: user, direct tool call, system, assistant, tool call, tool-call result.
///
/// JSON: the one-key union coding, the envelope under "_0": {"assistant":{"_0":{"identifier":…,…}}}.
class AnyChatMessage {
public:
    using Value =
        std::variant<ChatMessage<UserQuery>, ChatMessage<DirectToolCall>, ChatMessage<SystemMessageContent>,
                     ChatMessage<AssistantReply>, ChatMessage<ToolCallReply>, ChatMessage<ToolCallResultReply>>;

    AnyChatMessage(ChatMessage<UserQuery> message) : value_(std::move(message)) {}
    AnyChatMessage(ChatMessage<DirectToolCall> message) : value_(std::move(message)) {}
    AnyChatMessage(ChatMessage<SystemMessageContent> message) : value_(std::move(message)) {}
    AnyChatMessage(ChatMessage<AssistantReply> message) : value_(std::move(message)) {}
    AnyChatMessage(ChatMessage<ToolCallReply> message) : value_(std::move(message)) {}
    AnyChatMessage(ChatMessage<ToolCallResultReply> message) : value_(std::move(message)) {}

    [[nodiscard]] const Value& value() const { return value_; }

    /// The envelope's identities, whatever the case.
    [[nodiscard]] const Phantom<AnyChatMessage, UUID>& identifier() const;
    [[nodiscard]] const Phantom<Chat, UUID>& chatID() const;
    [[nodiscard]] const Phantom<TurnEvent, UUID>& turnID() const;

    /// The envelope of an assistant message; null for every other case.
    [[nodiscard]] const ChatMessage<AssistantReply>* assistantMessage() const {
        return std::get_if<ChatMessage<AssistantReply>>(&value_);
    }
    /// The envelope of a system message; null for every other case.
    [[nodiscard]] const ChatMessage<SystemMessageContent>* systemMessage() const {
        return std::get_if<ChatMessage<SystemMessageContent>>(&value_);
    }

    friend bool operator==(const AnyChatMessage&, const AnyChatMessage&) = default;

    void encode(Platform::Foundation::Encoder& encoder) const;
    static AnyChatMessage decode(const Platform::Foundation::Decoder& decoder);

private:
    Value value_;
};

static_assert(ChatMessageType<AnyChatMessage>);
static_assert(ChatMessageType<ChatMessage<UserQuery>>);

} // namespace RuvoDomain

template <> struct std::hash<RuvoDomain::AnyChatMessage> {
    std::size_t operator()(const RuvoDomain::AnyChatMessage& message) const {
        return Platform::Foundation::hashValues(message.value());
    }
};
