#pragma once

#include <RuvoApplication/Chat/ChatApplicationServiceType.hpp>
#include <RuvoApplication/Store/AssistantState.hpp>

#include <DXRedux/BaseMiddleware.hpp>

#include <memory>

namespace RuvoApplication {

/// Tells the chat application service the active chat whenever an action moves the selection to a different chat;
/// a move to the new-chat screen is not reported. The call runs in a task of its own; its failure is dropped.
class ActiveChatTrackingMiddleware final : public DXRedux::BaseMiddleware<AssistantState> {
public:
    explicit ActiveChatTrackingMiddleware(std::shared_ptr<ChatApplicationServiceType> usecase)
        : usecase_(std::move(usecase)) {}

    void onAction(const DXRedux::Action& action, const DXRedux::StateReader<AssistantState>& state,
                  const DXRedux::ActionSink& dispatch, const DXRedux::ActionSink& next) override;

private:
    const std::shared_ptr<ChatApplicationServiceType> usecase_;
};

} // namespace RuvoApplication
