#pragma once

#include <DXRedux/BaseMiddleware.hpp>

#include <concepts>
#include <type_traits>
#include <vector>

namespace DXRedux {

/// A middleware that lets every action through first and then runs the handlers registered for its type, with the
/// states before and after the reduction. Handlers cannot stop or change an action; register them before the store
/// is built or from `onInit`.
template <typename State> class CaseMiddleware : public BaseMiddleware<State> {
public:
    template <typename A>
    using Handler = std::function<void(const A&, const State& before, const State& after, const ActionSink& dispatch)>;

    CaseMiddleware() = default;

    /// Appends a handler for every action of type `A`.
    template <std::derived_from<ActionType> A> void addCase(Handler<A> handler) {
        handlers_.push_back([handler = std::move(handler)](const ActionType& action, const State& before,
                                                           const State& after, const ActionSink& dispatch) {
            if (const A* typed = actionAs<A>(action)) {
                handler(*typed, before, after, dispatch);
            }
        });
    }

    /// Appends a handler for actions equal to `action`; it receives the kept `action`, not the dispatched one.
    template <std::derived_from<ActionType> A>
    requires std::equality_comparable<A>
    void addCase(A action, std::type_identity_t<Handler<A>> handler) {
        addCase<A>([action = std::move(action), handler = std::move(handler)](
                       const A& dispatched, const State& before, const State& after, const ActionSink& dispatch) {
            if (dispatched == action) {
                handler(action, before, after, dispatch);
            }
        });
    }

    void onAction(const Action& action, const StateReader<State>& state, const ActionSink& dispatch,
                  const ActionSink& next) override {
        const State before = state();
        next(action);
        const State after = state();
        for (const auto& handler : handlers_) {
            handler(*action, before, after, dispatch);
        }
    }

private:
    std::vector<std::function<void(const ActionType&, const State&, const State&, const ActionSink&)>> handlers_;
};

} // namespace DXRedux
