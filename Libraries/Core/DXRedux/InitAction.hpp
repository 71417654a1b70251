#pragma once

#include <DXRedux/ActionType.hpp>

namespace DXRedux {

template <typename State> class Store;

/// The action a store sends through its chain once, while it is built. Only a store makes one.
class InitAction final : public ActionType {
    struct Token {
        explicit Token() = default;
    };

public:
    explicit InitAction(Token) {}

private:
    template <typename State> friend class Store;
};

} // namespace DXRedux
