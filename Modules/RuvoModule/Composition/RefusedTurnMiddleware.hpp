#pragma once

#include <RuvoApplication/Agreements/PlatformController.hpp>
#include <RuvoApplication/Store/AssistantState.hpp>

#include <DXRedux/BaseMiddleware.hpp>

#include <functional>
#include <memory>

namespace RuvoModule {

/// Asks for the account platform's access to be checked again whenever the gateway refused a turn for its
/// authentication. Every action passes on at once and unchanged; the check runs later, on the main thread.
class RefusedTurnMiddleware final : public DXRedux::BaseMiddleware<RuvoApplication::AssistantState> {
public:
    /// Runs on the main thread, so it must not wait there.
    using OnRefusedTurn = std::function<void()>;

    explicit RefusedTurnMiddleware(OnRefusedTurn onRefusedTurn) : onRefusedTurn_(std::move(onRefusedTurn)) {}

    /// An `UpdateTurn` that failed with `authentication` starts one main-thread job running `onRefusedTurn`.
    void onAction(const DXRedux::Action& action, const DXRedux::StateReader<RuvoApplication::AssistantState>& state,
                  const DXRedux::ActionSink& dispatch, const DXRedux::ActionSink& next) override;

    /// The composition root's callable: re-checks from a task of its own (the controller waits for the platform
    /// off the main thread), and does nothing once the controller is gone.
    [[nodiscard]] static OnRefusedTurn recheck(std::weak_ptr<RuvoApplication::PlatformController> controller);

private:
    const OnRefusedTurn onRefusedTurn_;
};

} // namespace RuvoModule
