#pragma once

#include <DXRedux/ThunkAction.hpp>

#include <Platform/Concurrency/ConcurrentExecutor.hpp>
#include <Platform/Concurrency/QualityOfService.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <optional>
#include <string>

namespace DXRedux {

/// Factories of thunk actions for a store of `State`; a store of another state type reduces them like any action.
struct Thunks {
    /// Without a class, `thunk` runs at once on the store's queue, inside the dispatch chain; with one, it runs later
    /// on the shared concurrent executor of that class and the store's queue goes on at once. A thunk must not throw.
    template <typename State>
    [[nodiscard]] static Action action(std::string name, std::optional<Platform::Concurrency::QualityOfService> qos,
                                       typename ThunkAction<State>::Thunk thunk) {
        if (!qos) {
            return makeAction(ThunkAction<State>(std::move(name), std::move(thunk)));
        }
        return makeAction(ThunkAction<State>(
            std::move(name),
            [quality = *qos, thunk = std::move(thunk)](const StateReader<State>& getState, const ActionSink& dispatch) {
                Platform::Concurrency::ConcurrentExecutor::shared(quality).enqueue(
                    [thunk, getState, dispatch] { thunk(getState, dispatch); });
            }));
    }

    /// `asyncThunk` runs in a new unstructured task that nothing waits for; the store's queue goes on at once.
    /// The runtime's tasks have no priorities, so `priority` does not change how the task runs.
    template <typename State>
    [[nodiscard]] static Action asyncAction(std::string name,
                                            std::optional<Platform::Concurrency::QualityOfService> priority,
                                            typename ThunkAction<State>::Thunk asyncThunk) {
        static_cast<void>(priority);
        return makeAction(
            ThunkAction<State>(std::move(name), [asyncThunk = std::move(asyncThunk)](const StateReader<State>& getState,
                                                                                     const ActionSink& dispatch) {
                Platform::Concurrency::Task<>([asyncThunk, getState, dispatch] { asyncThunk(getState, dispatch); });
            }));
    }
};

} // namespace DXRedux
