#pragma once

namespace Platform::TreeNodes {

/// A node that stands for one model value.
template <typename Item> class TypedNodeType {
public:
    using ItemType = Item;
    virtual ~TypedNodeType() = default;
    /// A copy of the node's model.
    [[nodiscard]] virtual Item item() const = 0;
};

} // namespace Platform::TreeNodes
