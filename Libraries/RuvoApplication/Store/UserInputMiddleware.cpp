#include <RuvoApplication/Store/UserInputMiddleware.hpp>

#include <RuvoApplication/Store/UserInputAction.hpp>

#include <Platform/Concurrency/Task.hpp>

#include <functional>
#include <system_error>

namespace RuvoApplication {

using namespace RuvoDomain;

namespace {

std::vector<FileSystemItem> fileItems(const std::vector<Platform::Foundation::URL>& urls) {
    std::vector<FileSystemItem> items;
    items.reserve(urls.size());
    for (const auto& url : urls) {
        items.push_back(FileSystemItem{url});
    }
    return items;
}

/// Runs `work` on a task of its own, or here where no thread can be had for one (the user's process limit
/// reached), so that what the user asked for is done all the same: a turn then fails for want of a thread, and says so.
void onATaskOrHere(const std::function<void()>& work) {
    try {
        Platform::Concurrency::Task<void>([work] { work(); });
    } catch (const std::system_error&) {
        work();
    }
}

} // namespace

std::shared_ptr<UserInputMiddleware>
UserInputMiddleware::make(std::shared_ptr<ChatApplicationServiceType> chatUsecase) {
    auto middleware = std::make_shared<UserInputMiddleware>(Token{}, std::move(chatUsecase));
    const std::weak_ptr<UserInputMiddleware> weak = middleware;
    middleware->addCase<UserInputAction::SubmitQuery>([weak](const UserInputAction::SubmitQuery& action,
                                                             const AssistantState&, const AssistantState& after,
                                                             const DXRedux::ActionSink&) {
        if (const auto self = weak.lock()) {
            const auto& input = action.input;
            self->sendUnlessBusy(after, action.chatID,
                                 UserQuery{input.text, fileItems(input.attachments), input.workflow, input.source});
        }
    });
    middleware->addCase<UserInputAction::DirectToolCall>([weak](const UserInputAction::DirectToolCall& action,
                                                                const AssistantState&, const AssistantState& after,
                                                                const DXRedux::ActionSink&) {
        if (const auto self = weak.lock()) {
            self->sendUnlessBusy(after, action.chatID,
                                 RuvoDomain::DirectToolCall{action.toolName, action.toolID, std::nullopt,
                                                            fileItems(action.attachments)});
        }
    });
    middleware->addCase<UserInputAction::CancelTurn>([weak](const UserInputAction::CancelTurn& action,
                                                            const AssistantState&, const AssistantState&,
                                                            const DXRedux::ActionSink&) {
        if (const auto self = weak.lock()) {
            onATaskOrHere([service = self->chatUsecase_, chat = action.chatID] {
                try {
                    service->cancelTurn(chat);
                } catch (...) {
                    // Dropped: there is nothing to tell the user.
                }
            });
        }
    });
    return middleware;
}

void UserInputMiddleware::sendUnlessBusy(const AssistantState& after, const ChatID& chat, ChatInputQuery query) const {
    const auto entry = after.chatStates.find(chat);
    if (entry != after.chatStates.end() && !entry->second.canStartTurn()) {
        return;
    }
    onATaskOrHere([service = chatUsecase_, chat, query = std::move(query)] {
        try {
            service->send(query, chat);
        } catch (...) {
            // Dropped: the turn events tell what happened.
        }
    });
}

} // namespace RuvoApplication
