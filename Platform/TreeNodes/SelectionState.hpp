#pragma once

#include <cstdint>

namespace Platform::TreeNodes {

/// The selection state of a node; the raw values are fixed.
enum class SelectionState : std::uint8_t {
    mixed = 0, // part of the node is selected
    selected = 1,
    deselected = 2,
    empty = 3, // nothing under the node can be selected
};

} // namespace Platform::TreeNodes
