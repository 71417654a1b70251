#pragma once

#include <memory>
#include <vector>

namespace Platform::TreeNodes {

class Node;

/// Something a node carries that follows the node's children (its selection, its sizes). A node lists its
/// properties in `Node::nodeProperties()`; when children join or leave the node, each property hears of it.
class NodePropertyType : public std::enable_shared_from_this<NodePropertyType> {
public:
    NodePropertyType() = default;
    NodePropertyType(const NodePropertyType&) = delete;
    NodePropertyType& operator=(const NodePropertyType&) = delete;
    virtual ~NodePropertyType() = default;

protected:
    friend class Node;
    /// `children` joined `owner`, the node that lists this property.
    virtual void childrenAdded(const Node& owner, const std::vector<std::shared_ptr<Node>>& children);
    /// `children` left `owner`.
    virtual void childrenRemoved(const Node& owner, const std::vector<std::shared_ptr<Node>>& children);
};

} // namespace Platform::TreeNodes
