#pragma once

#include <DXRedux/BaseMiddleware.hpp>

namespace DXRedux {

/// A middleware that handles the actions of type `A` in `onTypedAction` and passes every other action on untouched.
template <typename State, std::derived_from<ActionType> A> class TypedMiddleware : public BaseMiddleware<State> {
public:
    void onAction(const Action& action, const StateReader<State>& state, const ActionSink& dispatch,
                  const ActionSink& next) final {
        if (actionAs<A>(*action) == nullptr) {
            next(action);
            return;
        }
        onTypedAction(std::static_pointer_cast<const A>(action), state, next, dispatch);
    }

    /// Passes the action on; an override that does not call `next` stops every `A`. Note `next` before `dispatch`.
    virtual void onTypedAction(const std::shared_ptr<const A>& action, const StateReader<State>& state,
                               const ActionSink& next, const ActionSink& dispatch) {
        static_cast<void>(state);
        static_cast<void>(dispatch);
        next(action);
    }
};

} // namespace DXRedux
