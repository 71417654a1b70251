#pragma once

#include <concepts>
#include <memory>
#include <utility>

namespace DXRedux {

/// Marker base of every action. Middlewares and reducers recognise the actions they handle by their dynamic type.
class ActionType {
public:
    virtual ~ActionType();
};

/// An action on its way through a store; actions are immutable once made.
using Action = std::shared_ptr<const ActionType>;

template <std::derived_from<ActionType> A> [[nodiscard]] Action makeAction(A action) {
    return std::make_shared<const A>(std::move(action));
}

/// The action as an `A`, or null when it is of another type.
template <std::derived_from<ActionType> A> [[nodiscard]] const A* actionAs(const ActionType& action) {
    return dynamic_cast<const A*>(&action);
}

} // namespace DXRedux
