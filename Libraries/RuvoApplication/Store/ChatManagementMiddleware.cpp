#include <RuvoApplication/Store/ChatManagementMiddleware.hpp>

namespace RuvoApplication {

namespace Concurrency = Platform::Concurrency;

void ChatManagementMiddleware::onInit(const DXRedux::StateReader<AssistantState>& getState,
                                      const DXRedux::ActionSink& dispatch) {
    static_cast<void>(getState);
    // Subscribed here rather than in the task, so that no event sent after the store's start is missed, such as
    // the `turnStarted` of the chat the restore task starts.
    eventSubscription_.emplace([events = usecase_->events(), dispatch] {
        auto iterator = events.makeIterator();
        while (auto event = iterator.next()) {
            if (!event->kind().isTransient()) {
                dispatch(DXRedux::makeAction(ChatActions::UpdateTurn(*std::move(event))));
            }
        }
    });

    Concurrency::Task<void>([weak = weak_from_this(), dispatch] {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        std::optional<RuvoDomain::Chat> restored;
        try {
            restored = self->usecase_->restoreActiveChat();
        } catch (...) {
            restored.reset();
        }
        if (restored) {
            self->activate(*restored, dispatch);
            return;
        }
        try {
            // Begun as the stored chats could not be read yet: the stored active chat takes its place once they are.
            const RuvoDomain::Chat begun = self->startFreshChat(dispatch);
            self->usecase_->restoreActiveChatOnceRead(begun.identifier(), [weak, dispatch](RuvoDomain::Chat chat) {
                if (const auto self = weak.lock()) {
                    self->activate(chat, dispatch);
                }
            });
        } catch (...) {
            // A chat that does not start stays selected.
        }
    });
}

void ChatManagementMiddleware::activate(const RuvoDomain::Chat& chat, const DXRedux::ActionSink& dispatch) const {
    try {
        dispatch(DXRedux::makeAction(ChatActions::ChatActivated(chat.identifier())));
        usecase_->startChat(chat.identifier());
    } catch (...) {
        // A chat that does not start stays selected.
    }
}

void ChatManagementMiddleware::clearChat(const ChatActions::ClearChat& action, const AssistantState& after,
                                         const DXRedux::ActionSink& dispatch) {
    if (const auto selected = after.activeChatID()) {
        if (*selected != action.chatID) {
            return;
        }
        const auto entry = after.chatStates.find(action.chatID);
        if (entry != after.chatStates.end() && !entry->second.canClear()) {
            return;
        }
    }
    Concurrency::Task<void>([weak = weak_from_this(), chat = action.chatID, dispatch] {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        try {
            self->startFreshChat(dispatch);
            self->usecase_->deleteChat(chat);
        } catch (...) {
            return;
        }
        dispatch(DXRedux::makeAction(ChatActions::ChatDeleted(chat)));
    });
}

RuvoDomain::Chat ChatManagementMiddleware::startFreshChat(const DXRedux::ActionSink& dispatch) const {
    RuvoDomain::Chat chat = usecase_->createNewChat();
    dispatch(DXRedux::makeAction(ChatActions::ChatActivated(chat.identifier())));
    usecase_->startChat(chat.identifier());
    return chat;
}

} // namespace RuvoApplication
