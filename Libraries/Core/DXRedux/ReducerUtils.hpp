#pragma once

#include <DXRedux/StoreFunctions.hpp>

#include <concepts>

namespace DXRedux {

struct ReducerUtils {
    /// The reducer a builder block produces; the block is called once.
    template <std::invocable Block> [[nodiscard]] static auto combine(Block&& block) { return block(); }
};

} // namespace DXRedux
