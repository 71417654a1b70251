/*
 * Defines two value types, one nested in the other: what a running turn is doing, and the state of
 * the whole chat around it. Both are made through named factory functions, read through `value()`
 * and compared by value. `chatStateProjection` derives the chat's value from the domain chat.
 */
#pragma once

#include <RuvoDomain/Chat/Chat.hpp>

#include <string>
#include <variant>

namespace RuvoApplication {

/// What a running turn is doing.
class ChatTurnState {
public:
    // The one turn state with data: two of them with different tool calls compare unequal, so
    // moving from one tool to another counts as a change.
    struct Executing {
        RuvoDomain::Phantom<RuvoDomain::ToolCall, std::string> toolCall;
        friend bool operator==(const Executing&, const Executing&) = default;
    };
    struct Thinking {
        friend bool operator==(Thinking, Thinking) = default;
    };
    struct Submitting {
        friend bool operator==(Submitting, Submitting) = default;
    };
    using Value = std::variant<Executing, Thinking, Submitting>;

    [[nodiscard]] static ChatTurnState executing(RuvoDomain::Phantom<RuvoDomain::ToolCall, std::string> toolCall) {
        return ChatTurnState(Executing{std::move(toolCall)});
    }
    [[nodiscard]] static ChatTurnState thinking() { return ChatTurnState(Thinking{}); }
    [[nodiscard]] static ChatTurnState submitting() { return ChatTurnState(Submitting{}); }

    [[nodiscard]] const Value& value() const { return value_; }
    friend bool operator==(const ChatTurnState&, const ChatTurnState&) = default;

private:
    // Private, so a turn state can only be made from outside through the factories above.
    explicit ChatTurnState(Value value) : value_(std::move(value)) {}
    Value value_;
};

/// The condensed state of one chat, which switches the chat input between sending and stopping.
class ChatStateProjection {
public:
    struct Preparing {
        friend bool operator==(Preparing, Preparing) = default;
    };
    struct Idle {
        friend bool operator==(Idle, Idle) = default;
    };
    using Value = std::variant<ChatTurnState, Preparing, Idle>;

    // The turn state becomes the first alternative of `Value`, which is what `hasActiveTurn` tests
    // for.
    [[nodiscard]] static ChatStateProjection activeTurn(ChatTurnState turn) {
        return ChatStateProjection(std::move(turn));
    }
    /// The chat has no current turn.
    [[nodiscard]] static ChatStateProjection preparing() { return ChatStateProjection(Preparing{}); }
    /// The current turn has ended or has no phase.
    [[nodiscard]] static ChatStateProjection idle() { return ChatStateProjection(Idle{}); }

    [[nodiscard]] const Value& value() const { return value_; }
    // True for executing, thinking and submitting alike, false for preparing and idle.
    [[nodiscard]] bool hasActiveTurn() const { return std::holds_alternative<ChatTurnState>(value_); }

    friend bool operator==(const ChatStateProjection&, const ChatStateProjection&) = default;

private:
    explicit ChatStateProjection(Value value) : value_(std::move(value)) {}
    Value value_;
};

// Looks at the current turn only: no turn gives `preparing()`, a turn without a phase gives
// `idle()`, and one in `Phase::Thinking` gives `activeTurn(ChatTurnState::thinking())`.
[[nodiscard]] ChatStateProjection chatStateProjection(const RuvoDomain::Chat& chat);

} // namespace RuvoApplication
