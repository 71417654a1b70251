#pragma once

#include <DXRedux/ActionType.hpp>

namespace DXRedux {

template <typename State> class Store;

/// The action a store sends through its chain once, while it is built. Only a store makes one.
class InitAction final : public ActionType {
private:
    InitAction() = default;

    template <typename State> friend class Store;
};

} // namespace DXRedux
