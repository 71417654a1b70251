/*
 * Carries one thing that happened in a turn as a value: the identifiers, the time and a Kind that
 * wraps a variant with one alternative per event type. Callers build a Kind through its named
 * factories, put it into a TurnEvent and read it back through const accessors; no member function
 * changes either object after construction. Code that handles events visits value() or asks
 * isTransient() and message(). The order of the variant's alternatives is part of the contract,
 * because coding and hashing work from the index.
 */
#pragma once

#include <RuvoDomain/Chat/AnyChatMessage.hpp>
#include <RuvoDomain/Chat/ReplySuggestion.hpp>
#include <RuvoDomain/Phantom.hpp>
#include <RuvoDomain/Turn/Memory.hpp>
#include <RuvoDomain/Turn/ToolCallProgress.hpp>
#include <RuvoDomain/Turn/TurnFailureReason.hpp>

#include <Platform/Foundation/JSONCoding.hpp>

#include <cstddef>
#include <functional>
#include <string>
#include <variant>

namespace RuvoDomain {

/// One event of a running turn: which turn of which chat, what happened and when. Only its kind has a JSON form.
class TurnEvent {
public:
    /// What happened. JSON: the one-key union coding, {"turnStarted":{}}, {"message":{"_0":…}}, ….
    class Kind {
    public:
        // Empty, so two of them are equal and the variant index carries the whole meaning.
        struct TurnStarted {
            friend bool operator==(TurnStarted, TurnStarted) = default;
        };
        // A struct of its own rather than a plain string: RequestQueued also carries just text,
        // and with two std::string alternatives the variant could not be built from or searched by
        // type.
        struct AssistantTextStreamed {
            std::string text;
            friend bool operator==(const AssistantTextStreamed& a, const AssistantTextStreamed& b) {
                // The defaulted comparison would compare the strings byte for byte; this one
                // leaves it to Unicode::equivalent whether two spellings are the same text.
                return Platform::Foundation::Unicode::equivalent(a.text, b.text);
            }
        };
        /// A request the user sent while the chat was busy.
        struct RequestQueued {
            std::string text;
            friend bool operator==(const RequestQueued& a, const RequestQueued& b) {
                return Platform::Foundation::Unicode::equivalent(a.text, b.text);
            }
        };
        struct TurnCompleted {
            friend bool operator==(TurnCompleted, TurnCompleted) = default;
        };
        using Value = std::variant<TurnStarted, AnyChatMessage, Memory, ToolCallProgress, AssistantTextStreamed,
                                   ReplySuggestion, RequestQueued, TurnCompleted, TurnFailureReason>;

        [[nodiscard]] static Kind turnStarted() { return Kind(TurnStarted{}); }
        // The argument converts to Value by its type, which picks the alternative. This overload
        // builds a kind; the one without parameters reads the message back.
        [[nodiscard]] static Kind message(AnyChatMessage message) { return Kind(std::move(message)); }
        [[nodiscard]] static Kind memorySaved(Memory memory) { return Kind(std::move(memory)); }
        [[nodiscard]] static Kind toolCallProgress(ToolCallProgress progress) { return Kind(std::move(progress)); }
        [[nodiscard]] static Kind assistantTextStreamed(std::string text) {
            return Kind(AssistantTextStreamed{std::move(text)});
        }
        [[nodiscard]] static Kind replySuggested(ReplySuggestion suggestion) { return Kind(std::move(suggestion)); }
        [[nodiscard]] static Kind requestQueued(std::string text) { return Kind(RequestQueued{std::move(text)}); }
        [[nodiscard]] static Kind turnCompleted() { return Kind(TurnCompleted{}); }
        [[nodiscard]] static Kind turnFailed(TurnFailureReason reason) { return Kind(std::move(reason)); }

        [[nodiscard]] const Value& value() const { return value_; }
        /// True only for streamed assistant text.
        [[nodiscard]] bool isTransient() const { return std::holds_alternative<AssistantTextStreamed>(value_); }
        /// The message of a message event; null for every other kind.
        [[nodiscard]] const AnyChatMessage* message() const { return std::get_if<AnyChatMessage>(&value_); }

        // Compares the variant index first and then the payload, so streamed text "Hi" differs
        // from a queued request "Hi".
        friend bool operator==(const Kind&, const Kind&) = default;

        void encode(Platform::Foundation::Encoder& encoder) const;
        static Kind decode(const Platform::Foundation::Decoder& decoder);

    private:
        // Private, so that outside code names the event through a factory instead of passing a
        // bare payload.
        explicit Kind(Value value) : value_(std::move(value)) {}

        Value value_;
    };

    TurnEvent(Phantom<TurnEvent, UUID> identifier, Phantom<Chat, UUID> chatID, Kind kind,
              Platform::Foundation::Date occurredOn)
        : identifier_(std::move(identifier)), chatID_(std::move(chatID)), kind_(std::move(kind)),
          occurredOn_(occurredOn) {}

    /// The turn; every event of one turn carries the same identifier.
    [[nodiscard]] const Phantom<TurnEvent, UUID>& identifier() const { return identifier_; }
    [[nodiscard]] const Phantom<Chat, UUID>& chatID() const { return chatID_; }
    [[nodiscard]] const Kind& kind() const { return kind_; }
    [[nodiscard]] Platform::Foundation::Date occurredOn() const { return occurredOn_; }

    // Two events are equal when turn, chat, kind and time all match; the identifier alone does not
    // decide it, since it names the turn.
    friend bool operator==(const TurnEvent&, const TurnEvent&) = default;

private:
    Phantom<TurnEvent, UUID> identifier_;
    Phantom<Chat, UUID> chatID_;
    Kind kind_;
    Platform::Foundation::Date occurredOn_;
};

} // namespace RuvoDomain

// Must be visible before a hashed container of kinds is instantiated, so it stands next to the
// class; the body is in the source file.
template <> struct std::hash<RuvoDomain::TurnEvent::Kind> {
    std::size_t operator()(const RuvoDomain::TurnEvent::Kind& kind) const;
};
