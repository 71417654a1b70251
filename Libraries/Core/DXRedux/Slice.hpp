#pragma once

#include <DXRedux/ReducerBuilder.hpp>

#include <concepts>

namespace DXRedux {

/// A reducer that owns one field of the state.
template <typename State, typename SubState> struct Slice {
    Reducer<SubState> reducer;
    SubState State::*key;

    /// `reducer` is one of: a builder block (a function of no arguments returning a sub-state reducer, called once,
    /// here), a sub-state reducer, a typed function `SubState(const SubState&, const A&)`, or an in-place function
    /// `void(SubState&, const A&)`; the last two apply to actions of type `A` only.
    template <typename F>
    Slice(SubState State::*key, F&& reducer) : reducer(lift(std::forward<F>(reducer))), key(key) {}

private:
    template <typename F> static Reducer<SubState> lift(F&& reducer) {
        if constexpr (std::invocable<F>) {
            return reducer();
        } else {
            return ReducerBuilder<SubState>::buildExpression(std::forward<F>(reducer));
        }
    }
};

} // namespace DXRedux
