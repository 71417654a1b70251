#pragma once

#include <DXRedux/ActionType.hpp>
#include <DXRedux/CallableTraits.hpp>
#include <DXRedux/StoreFunctions.hpp>

#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace DXRedux {

template <typename State, typename SubState> struct Slice;

/// Composes one reducer of `State` from components. A builder block is written as
/// `ReducerBuilder<State>::buildBlock(component, ...)`, each component lifted by `buildExpression`.
template <typename State> struct ReducerBuilder {
    /// Runs the reducers in order, each on the previous one's result; an empty block returns the state unchanged.
    [[nodiscard]] static Reducer<State> buildBlock(std::vector<Reducer<State>> reducers) {
        return [reducers = std::move(reducers)](State state, const ActionType& action) {
            for (const auto& reducer : reducers) {
                state = reducer(std::move(state), action);
            }
            return state;
        };
    }

    template <typename... Components> [[nodiscard]] static Reducer<State> buildBlock(Components&&... components) {
        return buildBlock(std::vector<Reducer<State>>{buildExpression(std::forward<Components>(components))...});
    }

    /// The reducer, or the identity when there is none.
    [[nodiscard]] static Reducer<State> buildOptional(std::optional<Reducer<State>> reducer) {
        if (reducer) {
            return std::move(*reducer);
        }
        return [](State state, const ActionType&) { return state; };
    }

    /// Lifts a function by the type of its second parameter `A`:
    /// - `State(State or const State&, const A&)`: applied to actions of type `A`, others leave the state unchanged
    ///   (with `A` = `ActionType` this is a plain reducer, applied to every action);
    /// - `void(State&, const A&)`: modifies a copy of the state, for actions of type `A` only.
    template <typename F> [[nodiscard]] static Reducer<State> buildExpression(F function) {
        using Traits = CallableTraits<F>;
        static_assert(Traits::arity == 2, "a reducer takes a state and an action");
        using A = std::remove_cvref_t<typename Traits::template Argument<1>>;
        static_assert(std::is_base_of_v<ActionType, A>, "the second parameter of a reducer is an action");
        using Result = typename Traits::Result;

        if constexpr (std::is_void_v<Result>) {
            static_assert(std::is_same_v<typename Traits::template Argument<0>, State&>,
                          "an in-place reducer takes the state as State&");
            return [function = std::move(function)](State state, const ActionType& action) {
                if (const A* typed = actionAs<A>(action)) {
                    function(state, *typed);
                }
                return state;
            };
        } else if constexpr (std::is_same_v<A, ActionType>) {
            static_assert(std::is_convertible_v<Result, State>, "a reducer returns the new state");
            return Reducer<State>(std::move(function));
        } else {
            static_assert(std::is_convertible_v<Result, State>, "a reducer returns the new state");
            return [function = std::move(function)](State state, const ActionType& action) -> State {
                if (const A* typed = actionAs<A>(action)) {
                    return function(std::move(state), *typed);
                }
                return state;
            };
        }
    }

    /// Updates the slice's field of the state with the slice's reducer, which sees every action.
    template <typename SubState> [[nodiscard]] static Reducer<State> buildExpression(Slice<State, SubState> slice) {
        return [reducer = std::move(slice.reducer), key = slice.key](State state, const ActionType& action) {
            state.*key = reducer(std::move(state.*key), action);
            return state;
        };
    }
};

} // namespace DXRedux
