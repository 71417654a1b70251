/*
 * Folds turn events into the state of one chat. apply() filters the event, picks or opens the
 * current turn, then changes it directly, through applyMessage() for messages or through finish()
 * for endings. The query methods derive their answers from currentTurn_ alone, whose phase decides
 * whether it counts as active. Order matters: flags such as endedEarly must be set before finish()
 * runs, because it reads them to choose the offered suggestion.
 */
#include <RuvoDomain/Chat/Chat.hpp>
#include <RuvoDomain/Turn/TurnEvent.hpp>

#include <Platform/Foundation/Unicode.hpp>

namespace RuvoDomain {

namespace {

using Kind = TurnEvent::Kind;
using Phase = Chat::Turn::Phase;

// A turn without a phase counts as not completed, so finish() still settles the offer for it.
bool isCompleted(const std::optional<Phase>& phase) {
    return phase && phase->isCompleted();
}

// Null as soon as one step fails: the event is no message, the message is no system message, or
// its content is no confirmation card.
const ConfirmationCard* confirmationCardOf(const Kind& kind) {
    const auto* message = kind.message();
    const auto* system = message ? message->systemMessage() : nullptr;
    return system ? std::get_if<ConfirmationCard>(&system->content().kind().value()) : nullptr;
}

} // namespace

// Written out because the two request texts are compared by Unicode equivalence. A new field of
// Turn must be added here by hand, or turns that differ in it compare equal.
bool operator==(const Chat::Turn& a, const Chat::Turn& b) {
    using Platform::Foundation::Unicode::equivalent;
    return a.id == b.id && a.phase == b.phase && a.completedToolCalls == b.completedToolCalls &&
           a.pendingConfirmation == b.pendingConfirmation && a.pendingIsOptions == b.pendingIsOptions &&
           a.pendingSuggestion == b.pendingSuggestion && a.endedEarly == b.endedEarly &&
           a.cleaningCard == b.cleaningCard && a.shownCards == b.shownCards &&
           equivalent(a.queuedRequest, b.queuedRequest) && equivalent(a.request, b.request) &&
           a.wasStopped == b.wasStopped && a.hasStoppedTool == b.hasStoppedTool;
}

void Chat::apply(const TurnEvent& event) {
    if (event.chatID() != identifier_) {
        return;
    }
    const auto& kind = event.kind().value();
    const bool belongsToCurrentTurn = currentTurn_ && currentTurn_->id == event.identifier();
    // A card or a queued request never opens a turn.
    if (confirmationCardOf(event.kind()) && !belongsToCurrentTurn) {
        return;
    }
    if (std::holds_alternative<Kind::RequestQueued>(kind) && !belongsToCurrentTurn) {
        return;
    }
    // Reached by the remaining kinds of event: an identifier other than the current one replaces
    // the turn, and the old state is copied to lastTurn_ first. For the first turn of a chat that
    // copy is empty.
    if (!belongsToCurrentTurn) {
        lastTurn_ = currentTurn_;
        currentTurn_ = Turn(event.identifier());
    }
    auto& turn = *currentTurn_;

    if (const auto* message = event.kind().message()) {
        applyMessage(turn, *message);
    } else if (const auto* progress = std::get_if<ToolCallProgress>(&kind)) {
        // Idle and executing both count as running; every other state means the call ended. A call
        // that goes from executing to a cancelled result moves the phase from executingTool to
        // submitting, is listed in completedToolCalls and sets hasStoppedTool. An ended call
        // without a result counts as stopped too.
        const auto& state = progress->executionState.value();
        if (std::holds_alternative<ToolCallExecutionState::Idle>(state) ||
            std::holds_alternative<ToolCallExecutionState::Executing>(state)) {
            turn.phase = Phase::executingTool(progress->toolCall.identifier());
        } else {
            turn.phase = Phase::submitting();
            turn.completedToolCalls.push_back(progress->toolCall.identifier());
            const auto* result = progress->executionState.result();
            if (!result || result->status == ToolCallResult::ExecutionStatus::cancelled) {
                turn.hasStoppedTool = true;
            }
        }
    } else if (const auto* suggestion = std::get_if<ReplySuggestion>(&kind)) {
        // finish() has already settled the offer of a completed turn, so a late suggestion is
        // dropped.
        if (!isCompleted(turn.phase)) {
            turn.pendingSuggestion = *suggestion;
        }
    } else if (const auto* queued = std::get_if<Kind::RequestQueued>(&kind)) {
        if (!isCompleted(turn.phase) && !turn.queuedRequest) {
            turn.queuedRequest = queued->text;
        }
    } else if (std::holds_alternative<TurnFailureReason>(kind)) {
        turn.endedEarly = true;
        finish(turn);
    } else if (std::holds_alternative<Kind::TurnCompleted>(kind)) {
        finish(turn);
    }
}

void Chat::applyMessage(Turn& turn, const AnyChatMessage& message) {
    const auto& value = message.value();
    if (const auto* user = std::get_if<ChatMessage<UserQuery>>(&value)) {
        turn.phase = Phase::thinking();
        turn.request = user->content().text;
        offeredSuggestion_.reset();
    } else if (std::holds_alternative<ChatMessage<DirectToolCall>>(value)) {
        turn.phase = Phase::thinking();
        offeredSuggestion_.reset();
    } else if (message.assistantMessage()) {
        // Drops what was announced before this reply, so only a suggestion that arrives after the
        // last assistant message can be offered.
        turn.pendingSuggestion.reset();
    } else if (const auto* system = message.systemMessage()) {
        const auto& kind = system->content().kind().value();
        if (std::holds_alternative<SystemMessageContent::Kind::TurnFailure>(kind)) {
            turn.endedEarly = true;
        } else if (std::holds_alternative<SystemMessageContent::Kind::Cancelled>(kind)) {
            // Cancellation only sets flags here; the phase becomes completed when a failure or
            // completion event calls finish(). The running tool has to be noted now, since
            // finish() overwrites the phase.
            turn.endedEarly = true;
            turn.wasStopped = true;
            if (turn.phase && turn.phase->isExecutingTool()) {
                turn.hasStoppedTool = true;
            }
        } else if (const auto* card = std::get_if<ConfirmationCard>(&kind)) {
            const auto& cardID = card->identifier();
            // Read before the branches below change pendingConfirmation, because the cleanup check
            // still needs the earlier value.
            const bool wasPending = turn.pendingConfirmation == cardID;
            turn.shownCards.insert(cardID);
            const auto state = card->state().kind();
            if (state == ConfirmationCard::State::Case::pending) {
                turn.pendingConfirmation = cardID;
                turn.pendingIsOptions = card->kind() == ConfirmationCard::Kind::options;
            } else {
                if (wasPending) {
                    turn.pendingConfirmation.reset();
                    turn.pendingIsOptions = false;
                }
                // A confirmed cleanup card starts the cleanup only if it was waiting in this turn.
                // Pending, then confirmed sets cleaningCard; confirmed again keeps it through the
                // second condition. The return skips the reset below, which ends the cleanup once
                // the same card arrives in another state.
                if (state == ConfirmationCard::State::Case::confirmed &&
                    card->kind() == ConfirmationCard::Kind::cleanup && (wasPending || turn.cleaningCard == cardID)) {
                    turn.cleaningCard = cardID;
                    return;
                }
            }
            if (turn.cleaningCard == cardID) {
                turn.cleaningCard.reset();
            }
        }
    }
}

// The offer is settled only on the first finish of a turn. If a failure is followed by a
// completion event, the second call finds the phase completed and leaves the offer alone. A normal
// end copies pendingSuggestion even when it is empty, which clears an older offer.
void Chat::finish(Turn& turn) {
    if (!isCompleted(turn.phase)) {
        if (!turn.endedEarly) {
            offeredSuggestion_ = turn.pendingSuggestion;
        } else if (turn.wasStopped && turn.hasStoppedTool && turn.shownCards.empty() && turn.request) {
            // Offers to send the stopped request again.
            offeredSuggestion_ = ReplySuggestion::make(*turn.request);
        } else {
            offeredSuggestion_.reset();
        }
    }
    turn.phase = Phase::completed();
    turn.pendingConfirmation.reset();
    turn.pendingIsOptions = false;
    turn.cleaningCard.reset();
    // Copied last, so that lastTurn_ holds the completed phase and no waiting or cleaning card.
    lastTurn_ = turn;
}

bool Chat::hasActiveTurn() const {
    // A turn opened by a suggestion alone has no phase yet, so it is not active and does not block
    // a new request.
    return currentTurn_ && currentTurn_->phase && !currentTurn_->phase->isCompleted();
}

bool Chat::awaitsConfirmation() const {
    return hasActiveTurn() && currentTurn_->pendingConfirmation.has_value();
}

bool Chat::awaitsOptionsPick() const {
    return awaitsConfirmation() && currentTurn_->pendingIsOptions;
}

bool Chat::isCleaning() const {
    return hasActiveTurn() && currentTurn_->cleaningCard.has_value();
}

bool Chat::acceptsQueuedRequest() const {
    // isCleaning() must come first: it is true only when currentTurn_ holds a turn, which the
    // dereference needs.
    return isCleaning() && !currentTurn_->queuedRequest;
}

} // namespace RuvoDomain
