#pragma once

#include <RuvoApplication/Chat/ChatApplicationServiceType.hpp>
#include <RuvoApplication/Store/AssistantState.hpp>
#include <RuvoApplication/Store/ChatActions.hpp>

#include <DXRedux/CaseMiddleware.hpp>

#include <Platform/Concurrency/Task.hpp>

#include <memory>
#include <optional>

namespace RuvoApplication {

/// Connects the store to the chat application service: at the store's start it forwards the service's turn events
/// as `UpdateTurn` and restores (or creates) the active chat; `clearChat` replaces a cleared chat by a fresh one.
/// Runs on the store's queue and never waits for the service there: its calls run in tasks of their own, and what
/// they dispatch is queued behind the action in progress. Failures of the service are dropped.
class ChatManagementMiddleware final : public DXRedux::CaseMiddleware<AssistantState>,
                                       public std::enable_shared_from_this<ChatManagementMiddleware> {
public:
    explicit ChatManagementMiddleware(std::shared_ptr<ChatApplicationServiceType> usecase)
        : usecase_(std::move(usecase)) {}

    void onInit(const DXRedux::StateReader<AssistantState>& getState, const DXRedux::ActionSink& dispatch) override;

    /// The `ClearChat` case, given the state after the action: clears when nothing or the named chat is selected
    /// and that chat has no entry or can be cleared; then a fresh chat becomes active before the old one is deleted.
    void clearChat(const ChatActions::ClearChat& action, const AssistantState& after,
                   const DXRedux::ActionSink& dispatch);

private:
    /// Creates a chat, dispatches `ChatActivated` for it and starts it; answers it; throws the first failure.
    RuvoDomain::Chat startFreshChat(const DXRedux::ActionSink& dispatch) const;
    /// Activates and starts `chat`; a failure is dropped.
    void activate(const RuvoDomain::Chat& chat, const DXRedux::ActionSink& dispatch) const;

    const std::shared_ptr<ChatApplicationServiceType> usecase_;
    /// Set once, by `onInit` on the store's queue.
    std::optional<Platform::Concurrency::Task<void>> eventSubscription_;
};

} // namespace RuvoApplication
