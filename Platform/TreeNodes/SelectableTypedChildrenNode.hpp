#pragma once

#include <Platform/TreeNodes/Selectable.hpp>
#include <Platform/TreeNodes/TypedChildrenNode.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Platform::TreeNodes {

/// A typed-children node that owns a selection following its children (empty while it has none). `Selectable` is a
/// virtual base so that a subclass may also implement an interface that refines it.
template <typename Child>
class SelectableTypedChildrenNode : public TypedChildrenNode<Child>, public virtual Selectable {
public:
    explicit SelectableTypedChildrenNode(std::string name)
        : TypedChildrenNode<Child>(std::move(name)), selection_(std::make_shared<Selection>()) {
        selection_->followChildren();
    }

    [[nodiscard]] Selection& selection() const override { return *selection_; }
    [[nodiscard]] const Selectable* asSelectable() const override { return this; }
    /// The base's properties followed by the selection.
    [[nodiscard]] std::vector<std::shared_ptr<NodePropertyType>> nodeProperties() const override {
        auto properties = TypedChildrenNode<Child>::nodeProperties();
        // Room for what a subclass appends (its sizers, mostly): the list is made for every batch of children.
        properties.reserve(properties.size() + 4);
        properties.push_back(selection_);
        return properties;
    }

private:
    std::shared_ptr<Selection> selection_;
};

} // namespace Platform::TreeNodes
