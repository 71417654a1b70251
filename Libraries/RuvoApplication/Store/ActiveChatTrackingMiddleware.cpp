/*
 * Compares the selected chat before and after the rest of the chain has handled an action, and
 * reports a changed one.
 */
#include <RuvoApplication/Store/ActiveChatTrackingMiddleware.hpp>

#include <Platform/Concurrency/Task.hpp>

namespace RuvoApplication {

void ActiveChatTrackingMiddleware::onAction(const DXRedux::Action& action,
                                            const DXRedux::StateReader<AssistantState>& state,
                                            const DXRedux::ActionSink& dispatch, const DXRedux::ActionSink& next) {
    static_cast<void>(dispatch);
    const auto previous = state().activeChatID();
    // The comparison relies on the new selection being in the state once this call returns.
    next(action);
    const auto current = state().activeChatID();
    // Going from chat A to the new-chat screen reports nothing; going back to A reports A again,
    // as `previous` is then empty.
    if (!current || current == previous) {
        return;
    }
    Platform::Concurrency::Task<void>([usecase = usecase_, chat = *current] {
        try {
            usecase->setActiveChat(chat);
        } catch (...) {
            // Dropped: the next selection reports again.
        }
    });
}

} // namespace RuvoApplication
