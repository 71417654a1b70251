#pragma once

#include <DXRedux/ActionDispatcherType.hpp>
#include <DXRedux/Thunks.hpp>

#include <Platform/Concurrency/AsyncStream.hpp>
#include <Platform/Concurrency/QualityOfService.hpp>

#include <optional>
#include <string>

namespace DXRedux {

/// A store of `State`: dispatches actions, publishes its states and reads the current one.
template <typename State> class StoreType : public ActionDispatcherType {
public:
    using ActionDispatcherType::dispatch;

    /// The current state at once, then every later state, in order; every call makes a new stream.
    [[nodiscard]] virtual Platform::Concurrency::AsyncStream<State> state() = 0;
    /// The state after every action dispatched before the call.
    [[nodiscard]] virtual State getState() const = 0;

    /// Dispatches `Thunks::action` of these arguments.
    void dispatch(std::string name, std::optional<Platform::Concurrency::QualityOfService> qos,
                  typename ThunkAction<State>::Thunk thunk) {
        dispatch(Thunks::action<State>(std::move(name), qos, std::move(thunk)));
    }

    /// Dispatches `Thunks::asyncAction` of these arguments.
    void dispatchAsync(std::string name, std::optional<Platform::Concurrency::QualityOfService> priority,
                       typename ThunkAction<State>::Thunk asyncThunk) {
        dispatch(Thunks::asyncAction<State>(std::move(name), priority, std::move(asyncThunk)));
    }
};

} // namespace DXRedux
