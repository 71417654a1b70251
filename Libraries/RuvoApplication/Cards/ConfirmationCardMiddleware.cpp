/*
 * Maps store actions to calls of the card service through handlers that make registers once. A
 * query sent during a running turn goes into heldMessages_; a completed turn takes the oldest one
 * out and dispatches it as a new SubmitQuery, which passes through these same handlers again.
 * Service calls that may wait or run foreign callbacks go into tasks, so a handler returns at
 * once. The handlers that touch heldMessages_ reach the middleware through a weak pointer and do
 * nothing once it is gone.
 */
#include <RuvoApplication/Cards/ConfirmationCardMiddleware.hpp>

#include <RuvoApplication/Cards/ConfirmationCardAction.hpp>
#include <RuvoApplication/Store/ChatActions.hpp>
#include <RuvoApplication/Store/UserInputAction.hpp>

#include <Platform/Concurrency/Task.hpp>

namespace RuvoApplication {

using DXRedux::ActionSink;
using Platform::Concurrency::Task;

std::shared_ptr<ConfirmationCardMiddleware>
ConfirmationCardMiddleware::make(std::shared_ptr<ConfirmationCardService> cards) {
    auto middleware = std::make_shared<ConfirmationCardMiddleware>(std::move(cards));
    // Registration has to follow make_shared: weak_from_this yields an empty pointer until a
    // shared_ptr owns the object, so a call from the constructor would leave the held-text cases
    // without effect.
    middleware->registerCases();
    return middleware;
}

std::vector<UserInputFields> ConfirmationCardMiddleware::heldMessages(const ChatID& chat) const {
    return heldMessages_.access([&](const auto& held) {
        const auto found = held.find(chat);
        return found != held.end() ? found->second : std::vector<UserInputFields>{};
    });
}

void ConfirmationCardMiddleware::registerCases() {
    using State = AssistantState;
    // These handlers need the service alone, so they share ownership of it and don't refer to the
    // middleware.
    const auto cards = cards_;
    addCase<ConfirmationCardAction::Answer>(
        [cards](const ConfirmationCardAction::Answer& action, const State&, const State&, const ActionSink&) {
            Task<void>([cards, card = action.cardID, confirmed = action.confirmed] { cards->answer(card, confirmed); });
        });
    addCase<ConfirmationCardAction::Toggle>(
        [cards](const ConfirmationCardAction::Toggle& action, const State&, const State&, const ActionSink&) {
            Task<void>([cards, card = action.cardID, node = action.nodeID, isOn = action.isOn] {
                cards->toggle(card, node, isOn);
            });
        });
    addCase<ConfirmationCardAction::Review>(
        [cards](const ConfirmationCardAction::Review& action, const State&, const State&, const ActionSink&) {
            Task<void>([cards, card = action.cardID, frame = action.cardFrame] { cards->review(card, frame); });
        });
    addCase<UserInputAction::CancelTurn>(
        [cards](const UserInputAction::CancelTurn& action, const State& before, const State&, const ActionSink&) {
            // The turn is looked up in the state before the action, because the cancellation may
            // already have ended it in the state after. The mark is set directly, not in a task,
            // so it is there when the handler returns and the end of the turn can be recorded as a
            // stop.
            const auto chat = before.chatStates.find(action.chatID);
            if (chat != before.chatStates.end() && chat->second.hasActiveTurn()) {
                cards->markStopped(action.chatID, chat->second.currentTurn()->id);
            }
        });
    addCase<ConfirmationCardAction::StopCleaning>([cards](const ConfirmationCardAction::StopCleaning& action,
                                                          const State&, const State&, const ActionSink& dispatch) {
        Task<void>([cards, chat = action.chatID, dispatch] {
            // A false result means no cleaning of the current turn could be stopped, so the whole
            // turn is cancelled instead.
            if (!cards->stopCleaning(chat)) {
                dispatch(DXRedux::makeAction(UserInputAction::CancelTurn(chat)));
            }
        });
    });

    // The middleware stores these handlers, so a shared pointer to itself inside them would form a
    // cycle and it would never be destroyed.
    const std::weak_ptr<ConfirmationCardMiddleware> weak = weak_from_this();
    addCase<UserInputAction::SubmitQuery>([weak](const UserInputAction::SubmitQuery& action, const State& before,
                                                 const State& after, const ActionSink& dispatch) {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        const auto hold = [&] {
            self->heldMessages_.mutate([&](auto& held) { held[action.chatID].push_back(action.input); });
        };
        // A request that can be queued is held and also passed to the service with the id of the
        // running turn. The return keeps it from reaching the second hold below, which would send
        // the same input twice.
        if (const auto chat = before.chatStates.find(action.chatID);
            chat != before.chatStates.end() && chat->second.acceptsQueuedRequest()) {
            hold();
            Task<void>([cards = self->cards_, text = action.input.text, chatID = action.chatID,
                        turn = chat->second.currentTurn()->id] { cards->queue(text, chatID, turn); });
            return;
        }
        const auto chat = after.chatStates.find(action.chatID);
        if (chat == after.chatStates.end() || !chat->second.hasActiveTurn()) {
            return;
        }
        hold();
        // Replacing may find no open card, for example when the user answered just before the task
        // ran. The turn is then left running, and the input still waits for its completion.
        if (chat->second.awaitsConfirmation()) {
            Task<void>([cards = self->cards_, chatID = action.chatID, dispatch] {
                if (cards->replaceWaiting(chatID)) {
                    dispatch(DXRedux::makeAction(UserInputAction::CancelTurn(chatID)));
                }
            });
        }
    });
    addCase<ChatActions::UpdateTurn>([weak](const ChatActions::UpdateTurn& action, const State&, const State& after,
                                            const ActionSink& dispatch) {
        const auto self = weak.lock();
        if (!self || !std::holds_alternative<RuvoDomain::TurnEvent::Kind::TurnCompleted>(action.event.kind().value())) {
            return;
        }
        const ChatID& chatID = action.event.chatID();
        const auto chat = after.chatStates.find(chatID);
        if (chat == after.chatStates.end() || !chat->second.canStartTurn()) {
            return;
        }
        std::optional<UserInputFields> released;
        self->heldMessages_.mutate([&](auto& held) {
            const auto found = held.find(chatID);
            if (found == held.end()) {
                return;
            }
            // front is valid because an entry exists only with a non-empty list; erasing the
            // emptied entry below keeps that rule. With "a" and "b" held, this completion releases
            // "a" and the next one "b".
            released = std::move(found->second.front());
            found->second.erase(found->second.begin());
            if (found->second.empty()) {
                held.erase(found);
            }
        });
        if (released) {
            // The dispatch happens outside mutate, since the SubmitQuery handler may change
            // heldMessages_ again.
            Task<void>([dispatch, chatID, input = *std::move(released)] {
                dispatch(DXRedux::makeAction(UserInputAction::SubmitQuery(chatID, input)));
            });
        }
    });
    addCase<ChatActions::ChatDeleted>(
        [weak](const ChatActions::ChatDeleted& action, const State&, const State&, const ActionSink&) {
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            // Held text goes first, so that a late completion of the deleted chat has nothing to
            // send.
            self->heldMessages_.mutate([&](auto& held) { held.erase(action.chatID); });
            Task<void>([cards = self->cards_, chat = action.chatID] { cards->chatClosed(chat); });
        });
}

} // namespace RuvoApplication
