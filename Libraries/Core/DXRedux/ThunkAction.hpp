#pragma once

#include <DXRedux/ActionType.hpp>
#include <DXRedux/StoreFunctions.hpp>

#include <string>

namespace DXRedux {

/// An action that a store of `State` does not reduce: its thunk middleware calls `thunk` instead.
template <typename State> struct ThunkAction final : ActionType {
    using Thunk = std::function<void(const StateReader<State>&, const ActionSink&)>;

    ThunkAction(std::string name, Thunk thunk) : name(std::move(name)), thunk(std::move(thunk)) {}

    std::string name;
    Thunk thunk;

    /// "thunk: <name> ", trailing blank included.
    [[nodiscard]] std::string debugDescription() const { return "thunk: " + name + " "; }
};

} // namespace DXRedux
