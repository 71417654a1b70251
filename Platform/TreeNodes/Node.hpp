#pragma once

#include <Platform/Publishers/AnyPublisher.hpp>
#include <Platform/TreeNodes/NodePropertyType.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Platform::TreeNodes {

class Selectable;
class Sizeable;
class TotalSizeable;

/// A node of a tree. Nodes are owned through `std::shared_ptr`; a parent owns its children and each child refers to
/// its parent weakly. Nodes are made, changed and read on the main thread only.
class Node {
public:
    using Nodes = std::vector<std::shared_ptr<Node>>;

    explicit Node(std::string name);
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    virtual ~Node();

    [[nodiscard]] const std::string& name() const { return name_; }
    /// The node this one is a child of; none once it was removed or its parent is gone. Not owning.
    [[nodiscard]] Node* parent() const { return parent_; }

    /// What the node carries that follows its children; subclasses append theirs to the base's list.
    [[nodiscard]] virtual std::vector<std::shared_ptr<NodePropertyType>> nodeProperties() const;
    /// The text a search matches; the name unless overridden.
    [[nodiscard]] virtual std::string searchableDescription() const;

    /// The node in each of its roles, or none. A dynamic cast unless overridden: the tree asks for them for every
    /// child it links, and a node type that comes in large numbers answers directly.
    [[nodiscard]] virtual const Selectable* asSelectable() const;
    [[nodiscard]] virtual const Sizeable* asSizeable() const;
    [[nodiscard]] virtual const TotalSizeable* asTotalSizeable() const;

    /// The children in child order; none for a node that cannot have children.
    [[nodiscard]] virtual Nodes children() const;
    /// Removes those of `nodes` that are children of this node and of its child type, in one batch.
    virtual void removeChildNodes(const Nodes& nodes);

    /// One list per batch of children added, in the order added.
    [[nodiscard]] Publishers::AnyPublisher<Nodes, Publishers::Never> onChildAdded() const;
    /// One list per batch of children removed.
    [[nodiscard]] Publishers::AnyPublisher<Nodes, Publishers::Never> onChildRemoved() const;

protected:
    /// Links `added` (already stored by the caller) to this node: parents, properties, then the publishers.
    void didAddChildren(const Nodes& added);
    /// Unlinks `removed` (already dropped by the caller) from this node.
    void didRemoveChildren(const Nodes& removed);
    /// What the node itself does when children joined or left: called after the properties heard of it and before
    /// the publishers send it, so a node keeping state over its children needs no subscription to itself.
    virtual void childrenDidJoin(const Nodes& added);
    virtual void childrenDidLeave(const Nodes& removed);
    /// Clears the parent of a child that this node drops without a removal (its own destruction).
    static void forgetParent(Node& child) { child.parent_ = nullptr; }
    /// Whether `nodeProperties()` lists the same properties for the node's whole life: the list is then taken once,
    /// at the first batch of children, instead of for every batch.
    [[nodiscard]] virtual bool nodePropertiesAreFixed() const { return false; }

private:
    using Properties = std::vector<std::shared_ptr<NodePropertyType>>;
    struct Subjects;

    Properties distinctProperties() const;
    /// The distinct properties: the kept list of a node whose properties are fixed, else a new one in `scratch`.
    const Properties& propertiesToTell(Properties& scratch) const;
    Subjects& subjects() const;

    std::string name_;
    Node* parent_ = nullptr;
    // Made on first use: most leaves are never observed.
    mutable std::unique_ptr<Subjects> subjects_;
    mutable std::unique_ptr<const Properties> fixedProperties_;
};

/// The first property of `node` of type `P`, or none.
template <typename P> [[nodiscard]] std::shared_ptr<P> findProperty(const Node& node) {
    for (auto& property : node.nodeProperties()) {
        if (auto typed = std::dynamic_pointer_cast<P>(property)) {
            return typed;
        }
    }
    return nullptr;
}

} // namespace Platform::TreeNodes
