/*
 * Applies chat actions to the assistant state: selections set the destination, while turn events
 * and queued queries go through the affected chat's own `apply`. Selections and turn events create
 * a missing chat entry; a submitted query does not.
 */
#include <RuvoApplication/Store/ChatReducer.hpp>

#include <RuvoApplication/Store/ChatActions.hpp>
#include <RuvoApplication/Store/UserInputAction.hpp>

#include <DXRedux/ReducerBuilder.hpp>

namespace RuvoApplication {

using RuvoDomain::Chat;
using RuvoDomain::TurnEvent;

namespace {

void select(AssistantState& state, const ChatID& chat) {
    state.selectedDestination = SelectedDestination::chat(chat);
    // An existing entry is kept, so selecting a chat again does not wipe what its turn events have
    // built up.
    state.chatStates.try_emplace(chat, Chat(chat));
}

} // namespace

DXRedux::Reducer<AssistantState> chatReducer(std::function<Platform::Foundation::Date()> now) {
    return DXRedux::ReducerBuilder<AssistantState>::buildBlock(
        [](AssistantState& state, const ChatActions::SelectChat& action) { select(state, action.chatID); },
        [](AssistantState& state, const ChatActions::ChatActivated& action) { select(state, action.chatID); },
        [](AssistantState& state, const ChatActions::UpdateTurn& action) {
            const ChatID& chat = action.event.chatID();
            // `first` points to the entry whether it was just added or already there, so an event
            // for an unknown chat is not lost.
            state.chatStates.try_emplace(chat, Chat(chat)).first->second.apply(action.event);
        },
        [now = std::move(now)](AssistantState& state, const UserInputAction::SubmitQuery& action) {
            const auto entry = state.chatStates.find(action.chatID);
            // Also guards the use of `currentTurn()` below, which needs a turn to be present.
            if (entry == state.chatStates.end() || !entry->second.acceptsQueuedRequest()) {
                return;
            }
            entry->second.apply(TurnEvent(entry->second.currentTurn()->id, action.chatID,
                                          TurnEvent::Kind::requestQueued(action.input.text), now()));
        },
        [](AssistantState& state, const ChatActions::ChatDeleted& action) { state.chatStates.erase(action.chatID); });
}

} // namespace RuvoApplication
