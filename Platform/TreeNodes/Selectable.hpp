#pragma once

#include <Platform/TreeNodes/Selection.hpp>

namespace Platform::TreeNodes {

/// A node that can be selected.
class Selectable {
public:
    virtual ~Selectable() = default;

    [[nodiscard]] virtual Selection& selection() const = 0;
    virtual void select() { selection().select(); }
    virtual void deselect() { selection().deselect(); }
    /// Whether the user may select the node.
    [[nodiscard]] virtual bool isSelectable() const { return true; }
};

} // namespace Platform::TreeNodes
