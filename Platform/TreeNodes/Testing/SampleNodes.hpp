#pragma once

#include <Platform/TreeNodes/SelectableSizer.hpp>
#include <Platform/TreeNodes/SelectableTypedChildrenNode.hpp>
#include <Platform/TreeNodes/SimpleSizer.hpp>
#include <Platform/TreeNodes/Sizeable.hpp>
#include <Platform/TreeNodes/TotalSizeable.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace Platform::TreeNodes::Testing {

/// Sample nodes for tests and benchmarks: a row without children: its own selection and both sizers holding its size.
class Leaf final : public Node, public Selectable, public Sizeable, public TotalSizeable {
public:
    Leaf(std::string name, std::int64_t size) : Node(std::move(name)) {
        sizer_->setSize(size);
        totalSizer_->setSize(size);
    }
    static std::shared_ptr<Leaf> make(std::int64_t size = 0, std::string name = "leaf") {
        return std::make_shared<Leaf>(std::move(name), size);
    }

    Selection& selection() const override { return *selection_; }
    std::shared_ptr<SizerType> sizer() const override { return sizer_; }
    std::shared_ptr<SizerType> totalSizer() const override { return totalSizer_; }
    std::vector<std::shared_ptr<NodePropertyType>> nodeProperties() const override {
        auto properties = Node::nodeProperties();
        properties.insert(properties.end(), {selection_, sizer_, totalSizer_});
        return properties;
    }

private:
    std::shared_ptr<Selection> selection_ = std::make_shared<Selection>();
    std::shared_ptr<SizerType> sizer_ = std::make_shared<SelectableSizer>();
    std::shared_ptr<SizerType> totalSizer_ = std::make_shared<SimpleSizer>(&TotalSizeable::totalSizerOf);
};

/// A group over children of one type with the selected and total sizes of its children.
template <typename Child>
class Group final : public SelectableTypedChildrenNode<Child>, public Sizeable, public TotalSizeable {
public:
    using SelectableTypedChildrenNode<Child>::SelectableTypedChildrenNode;
    static std::shared_ptr<Group> make(std::string name = "group") { return std::make_shared<Group>(std::move(name)); }

    std::shared_ptr<SizerType> sizer() const override { return sizer_; }
    std::shared_ptr<SizerType> totalSizer() const override { return totalSizer_; }
    std::vector<std::shared_ptr<NodePropertyType>> nodeProperties() const override {
        auto properties = SelectableTypedChildrenNode<Child>::nodeProperties();
        // The selection again, as the feature's nodes list it: a property listed twice counts once.
        auto selection = properties.back();
        properties.insert(properties.end(), {selection, sizer_, totalSizer_});
        return properties;
    }

private:
    std::shared_ptr<SizerType> sizer_ = std::make_shared<SelectableSizer>();
    std::shared_ptr<SizerType> totalSizer_ = std::make_shared<SimpleSizer>(&TotalSizeable::totalSizerOf);
};

using Row = Group<Leaf>;
using Category = Group<Row>;
using Root = Group<Node>;

} // namespace Platform::TreeNodes::Testing
