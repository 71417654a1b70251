#pragma once

#include <RuvoApplication/Store/AssistantState.hpp>

#include <DXRedux/StoreType.hpp>

#include <Platform/Concurrency/AsyncStream.hpp>

#include <memory>

namespace RuvoApplication {

/// The assistant's application store: screens dispatch actions into it and read its states on the main thread.
class AssistantStore {
public:
    explicit AssistantStore(std::shared_ptr<DXRedux::StoreType<AssistantState>> store) : store_(std::move(store)) {}

    /// Queues the action and returns at once; callable from any thread.
    void dispatch(DXRedux::Action action) { store_->dispatch(std::move(action)); }
    template <std::derived_from<DXRedux::ActionType> A> void dispatch(A action) {
        dispatch(DXRedux::makeAction(std::move(action)));
    }

    /// A new sequence of states handed over on the main thread: the state current now, then every later one, none
    /// dropped however slowly it is read. It never ends by itself; when its reader stops, its subscription to the
    /// store ends.
    [[nodiscard]] Platform::Concurrency::AsyncStream<AssistantState> state();

private:
    const std::shared_ptr<DXRedux::StoreType<AssistantState>> store_;
};

} // namespace RuvoApplication
