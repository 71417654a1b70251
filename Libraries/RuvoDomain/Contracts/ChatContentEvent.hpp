#pragma once

#include <RuvoDomain/Phantom.hpp>
#include <RuvoDomain/Turn/ChatRequestSource.hpp>

#include <Platform/Foundation/Date.hpp>

#include <optional>
#include <string>
#include <variant>

namespace RuvoDomain {

/// What a use case reports about a chat's content: the start of a turn and the answer given.
class ChatContentEvent {
public:
    struct TurnStarted {
        Phantom<Chat, UUID> chat;
        Phantom<TurnEvent, UUID> turn;
        /// When the request was sent.
        Platform::Foundation::Date at;
        std::string request;
        std::optional<std::string> workflow;
        std::optional<ChatRequestSource> source;
        /// The model that answers; absent while none is chosen.
        std::optional<std::string> model;
        /// The conversation already held messages when the turn started.
        bool hasEarlierMessages;

        friend bool operator==(const TurnStarted& a, const TurnStarted& b);
    };
    struct AnswerSent {
        Phantom<Chat, UUID> chat;
        Phantom<TurnEvent, UUID> turn;
        /// When the answer was complete.
        Platform::Foundation::Date at;
        /// The reply's text segments joined by a blank line.
        std::string reply;
        std::optional<std::string> model;

        friend bool operator==(const AnswerSent& a, const AnswerSent& b);
    };
    using Value = std::variant<TurnStarted, AnswerSent>;

    ChatContentEvent(TurnStarted event) : value_(std::move(event)) {}
    ChatContentEvent(AnswerSent event) : value_(std::move(event)) {}

    [[nodiscard]] const Value& value() const { return value_; }

    friend bool operator==(const ChatContentEvent&, const ChatContentEvent&) = default;

private:
    Value value_;
};

} // namespace RuvoDomain
