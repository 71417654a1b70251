#pragma once

#include <DXRedux/ActionType.hpp>

#include <functional>

namespace DXRedux {

/// Takes a state and an action, returns the new state. Called on the store's queue.
template <typename State> using Reducer = std::function<State(State, const ActionType&)>;

/// Returns the store's current state; may be called from any thread.
template <typename State> using StateReader = std::function<State()>;

/// Takes an action: `dispatch` queues it on the store, `next` runs the rest of the chain before it returns.
using ActionSink = std::function<void(Action)>;

/// One link of a store's chain: the action, a state reader, the `dispatch` sink and the `next` sink.
template <typename State>
using MiddlewareFunction =
    std::function<void(const Action&, const StateReader<State>&, const ActionSink&, const ActionSink&)>;

} // namespace DXRedux
