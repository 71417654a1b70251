#pragma once

#include <DXRedux/ActionType.hpp>
#include <DXRedux/InitAction.hpp>
#include <DXRedux/StoreFunctions.hpp>

#include <memory>

namespace DXRedux {

/// Base of every middleware class. Runs on the store's queue.
template <typename State> class BaseMiddleware {
public:
    BaseMiddleware() = default;
    virtual ~BaseMiddleware() = default;
    BaseMiddleware(const BaseMiddleware&) = delete;
    BaseMiddleware& operator=(const BaseMiddleware&) = delete;

    /// Called once while the store is built; actions dispatched here run after the store's constructor returns.
    virtual void onInit(const StateReader<State>& getState, const ActionSink& dispatch) {
        static_cast<void>(getState);
        static_cast<void>(dispatch);
    }

    /// Passes the action on; an override that does not call `next` stops the action before the reducer.
    virtual void onAction(const Action& action, const StateReader<State>& state, const ActionSink& dispatch,
                          const ActionSink& next) {
        static_cast<void>(state);
        static_cast<void>(dispatch);
        next(action);
    }

    /// The link of the chain that drives `middleware`, holding it strongly: an `InitAction` goes to `onInit` and then
    /// on to `next`, whatever the subclass does; every other action goes to `onAction`.
    [[nodiscard]] static MiddlewareFunction<State> function(std::shared_ptr<BaseMiddleware> middleware) {
        return [middleware = std::move(middleware)](const Action& action, const StateReader<State>& state,
                                                    const ActionSink& dispatch, const ActionSink& next) {
            if (actionAs<InitAction>(*action) != nullptr) {
                middleware->onInit(state, dispatch);
                next(action);
                return;
            }
            middleware->onAction(action, state, dispatch, next);
        };
    }
};

} // namespace DXRedux
