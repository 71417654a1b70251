#pragma once

#include <DXRedux/ActionType.hpp>

#include <concepts>
#include <utility>

namespace DXRedux {

/// Something actions can be dispatched to.
class ActionDispatcherType {
public:
    virtual ~ActionDispatcherType() = default;

    virtual void dispatch(Action action) = 0;

    template <std::derived_from<ActionType> A> void dispatch(A action) { dispatch(makeAction(std::move(action))); }
};

} // namespace DXRedux
