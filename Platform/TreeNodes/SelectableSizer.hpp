#pragma once

#include <Platform/TreeNodes/SizerType.hpp>

namespace Platform::TreeNodes {

/// The size of the selected part of a node. Of a node without children it holds the node's own size, which counts
/// towards the parent while the node is selected; of a node with children it sums its children's selected sizes
/// (the `Sizeable` sizer of each child).
class SelectableSizer final : public SizerType {
public:
    SelectableSizer() = default;

protected:
    void childrenAdded(const Node& owner, const std::vector<std::shared_ptr<Node>>& children) override;
    void childrenRemoved(const Node& owner, const std::vector<std::shared_ptr<Node>>& children) override;
};

} // namespace Platform::TreeNodes
