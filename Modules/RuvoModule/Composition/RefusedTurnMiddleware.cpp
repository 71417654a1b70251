/*
 * Watches the actions that pass through the store for a turn refused over authentication and
 * queues a callback on the main thread when it sees one. `recheck` builds the callback that
 * `RuvoModuleBuilder` uses, which asks the agreements controller to check again.
 */
#include <RuvoModule/Composition/RefusedTurnMiddleware.hpp>

#include <RuvoApplication/Store/ChatActions.hpp>

#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Concurrency/Task.hpp>

namespace RuvoModule {

namespace {

bool refusedForAuthentication(const DXRedux::ActionType& action) {
    const auto* update = DXRedux::actionAs<RuvoApplication::ChatActions::UpdateTurn>(action);
    if (update == nullptr) {
        return false;
    }
    // `get_if` yields null when the event is of another kind, so progress and other outcomes end
    // here. A failure counts only if its reason is `Authentication`.
    const auto* reason = std::get_if<RuvoDomain::TurnFailureReason>(&update->event.kind().value());
    return reason != nullptr && std::holds_alternative<RuvoDomain::TurnFailureReason::Authentication>(reason->value());
}

} // namespace

void RefusedTurnMiddleware::onAction(const DXRedux::Action& action,
                                     const DXRedux::StateReader<RuvoApplication::AssistantState>& state,
                                     const DXRedux::ActionSink& dispatch, const DXRedux::ActionSink& next) {
    static_cast<void>(state);
    static_cast<void>(dispatch);
    if (onRefusedTurn_ && refusedForAuthentication(*action)) {
        // The job takes its own copy of the callable, so it can still run after the middleware is
        // gone.
        Platform::Concurrency::MainActor::enqueue([onRefusedTurn = onRefusedTurn_] { onRefusedTurn(); });
    }
    // Reached for refused turns too: without this call the action would stop here and the rest of
    // the chain would miss it.
    next(action);
}

RefusedTurnMiddleware::OnRefusedTurn
RefusedTurnMiddleware::recheck(std::weak_ptr<RuvoApplication::PlatformController> controller) {
    return [controller = std::move(controller)] {
        // The strong pointer moves into the task's closure, so the controller cannot be destroyed
        // between this test and the call to `recheck`.
        if (auto alive = controller.lock()) {
            Platform::Concurrency::Task<void>([alive = std::move(alive)] { alive->recheck(); });
        }
    };
}

} // namespace RuvoModule
