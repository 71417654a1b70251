#pragma once

#include <RuvoDomain/Chat/ReplySuggestion.hpp>
#include <RuvoDomain/Phantom.hpp>

#include <optional>
#include <string>
#include <unordered_set>
#include <variant>
#include <vector>

namespace RuvoDomain {

class TurnEvent;

/// The state machine of one chat: the turn now running (and a copy of the one before), advanced only by applying
/// the chat's turn events in order. It answers whether a request may start, whether a card waits for the user and
/// whether a cleanup runs. It reads no clock, does no input or output and never fails.
class Chat {
public:
    struct Turn {
        /// What the turn is doing; a turn without a phase has seen no request or tool call yet.
        class Phase {
        public:
            struct ExecutingTool {
                Phantom<ToolCall, std::string> toolCall;
                friend bool operator==(const ExecutingTool&, const ExecutingTool&) = default;
            };
            struct Thinking {
                friend bool operator==(Thinking, Thinking) = default;
            };
            /// A tool call ended; its result goes back to the model.
            struct Submitting {
                friend bool operator==(Submitting, Submitting) = default;
            };
            /// Finished normally, by failure or by cancellation.
            struct Completed {
                friend bool operator==(Completed, Completed) = default;
            };
            using Value = std::variant<ExecutingTool, Thinking, Submitting, Completed>;

            [[nodiscard]] static Phase executingTool(Phantom<ToolCall, std::string> toolCall) {
                return Phase(ExecutingTool{std::move(toolCall)});
            }
            [[nodiscard]] static Phase thinking() { return Phase(Thinking{}); }
            [[nodiscard]] static Phase submitting() { return Phase(Submitting{}); }
            [[nodiscard]] static Phase completed() { return Phase(Completed{}); }

            [[nodiscard]] const Value& value() const { return value_; }
            [[nodiscard]] bool isCompleted() const { return std::holds_alternative<Completed>(value_); }
            [[nodiscard]] bool isExecutingTool() const { return std::holds_alternative<ExecutingTool>(value_); }

            friend bool operator==(const Phase&, const Phase&) = default;

        private:
            explicit Phase(Value value) : value_(std::move(value)) {}
            Value value_;
        };

        /// A fresh turn opened by an event of the turn `id`.
        explicit Turn(Phantom<TurnEvent, UUID> id) : id(std::move(id)) {}

        Phantom<TurnEvent, UUID> id;
        std::optional<Phase> phase;
        /// In the order the calls ended; a call that ends twice is listed twice.
        std::vector<Phantom<ToolCall, std::string>> completedToolCalls;
        /// The card that waits for the user's decision.
        std::optional<Phantom<ConfirmationCard, UUID>> pendingConfirmation;
        bool pendingIsOptions = false;
        /// Announced during the turn, offered when it completes normally.
        std::optional<ReplySuggestion> pendingSuggestion;
        /// The turn failed or was cancelled.
        bool endedEarly = false;
        /// The cleanup card whose cleanup runs.
        std::optional<Phantom<ConfirmationCard, UUID>> cleaningCard;
        std::unordered_set<Phantom<ConfirmationCard, UUID>> shownCards;
        /// A request the user typed while the cleanup ran; the first one stays.
        std::optional<std::string> queuedRequest;
        /// The text of the last user message of the turn.
        std::optional<std::string> request;
        bool wasStopped = false;
        bool hasStoppedTool = false;

        friend bool operator==(const Turn& a, const Turn& b);
    };

    explicit Chat(Phantom<Chat, UUID> identifier) : identifier_(std::move(identifier)) {}

    [[nodiscard]] const Phantom<Chat, UUID>& identifier() const { return identifier_; }
    /// The turn whose events arrive now; it stays in place after it completed.
    [[nodiscard]] const std::optional<Turn>& currentTurn() const { return currentTurn_; }
    /// A copy of the current turn taken when it finished or when a newer turn replaced it.
    [[nodiscard]] const std::optional<Turn>& lastTurn() const { return lastTurn_; }
    /// Offered to the user after the last finished turn, until the next request.
    [[nodiscard]] const std::optional<ReplySuggestion>& offeredSuggestion() const { return offeredSuggestion_; }

    /// Advances the state by one event of this chat; events of other chats change nothing.
    void apply(const TurnEvent& event);

    /// A current turn that is executing a tool, thinking or submitting.
    [[nodiscard]] bool hasActiveTurn() const;
    [[nodiscard]] bool canStartTurn() const { return !hasActiveTurn(); }
    [[nodiscard]] bool canClear() const { return canStartTurn(); }
    [[nodiscard]] bool awaitsConfirmation() const;
    [[nodiscard]] bool awaitsOptionsPick() const;
    [[nodiscard]] bool isCleaning() const;
    /// A request typed now may be queued: a cleanup runs and nothing is queued yet.
    [[nodiscard]] bool acceptsQueuedRequest() const;

    friend bool operator==(const Chat&, const Chat&) = default;

private:
    void applyMessage(Turn& turn, const AnyChatMessage& message);
    void finish(Turn& turn);

    Phantom<Chat, UUID> identifier_;
    std::optional<Turn> currentTurn_;
    std::optional<Turn> lastTurn_;
    std::optional<ReplySuggestion> offeredSuggestion_;
};

} // namespace RuvoDomain
