#pragma once

#include <Platform/Publishers/PassthroughSubject.hpp>
#include <Platform/TreeNodes/Node.hpp>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_set>
#include <vector>

namespace Platform::TreeNodes {

/// A node whose children are of one type.
template <typename Child> class TypedChildrenNode : public Node {
    static_assert(std::is_base_of_v<Node, Child>, "children are nodes");

public:
    using ChildPtr = std::shared_ptr<Child>;

    using Node::Node;
    ~TypedChildrenNode() override {
        for (auto& child : typedChildren_) {
            forgetParent(*child);
        }
    }

    /// The children in child order.
    [[nodiscard]] const std::vector<ChildPtr>& typedChildren() const { return typedChildren_; }
    [[nodiscard]] Nodes children() const override { return Nodes(typedChildren_.begin(), typedChildren_.end()); }

    /// Appends `children` in the given order as one batch. A node that is a child elsewhere leaves that parent
    /// first; one that is already a child here, or given twice, is added once.
    void add(const std::vector<ChildPtr>& children) {
        Nodes added;
        added.reserve(children.size());
        // A few children, the common case, are checked for repeats against those taken so far instead of hashed.
        constexpr std::size_t fewChildren = 16;
        std::unordered_set<const Node*> seen;
        const auto firstTime = [&](const Node* child) {
            if (children.size() <= fewChildren) {
                return std::none_of(added.begin(), added.end(),
                                    [child](const auto& taken) { return taken.get() == child; });
            }
            return seen.insert(child).second;
        };
        for (const auto& child : children) {
            if (!child || child->parent() == this || !firstTime(child.get())) {
                continue;
            }
            if (auto* previous = child->parent()) {
                previous->removeChildNodes({child});
            }
            typedChildren_.push_back(child);
            added.push_back(child);
        }
        if (added.empty()) {
            return;
        }
        didAddChildren(added);
        sendCount();
    }

    /// Removes those of `children` that are children here, as one batch; the rest are ignored.
    void remove(const std::vector<ChildPtr>& children) { removeChildNodes(Nodes(children.begin(), children.end())); }

    void removeChildNodes(const Nodes& nodes) override {
        Nodes removed;
        std::unordered_set<const Node*> leaving;
        for (const auto& node : nodes) {
            if (node && node->parent() == this && leaving.insert(node.get()).second) {
                removed.push_back(node);
            }
        }
        if (removed.empty()) {
            return;
        }
        std::erase_if(typedChildren_, [&](const ChildPtr& child) { return leaving.contains(child.get()); });
        didRemoveChildren(removed);
        sendCount();
    }

    /// The number of children after each batch that changed it.
    [[nodiscard]] Publishers::AnyPublisher<std::size_t, Publishers::Never> childrenCountDidChange() const {
        if (!countSubject_) {
            countSubject_.emplace();
        }
        return countSubject_->eraseToAnyPublisher();
    }

protected:
    /// Called after each batch that changed the number of children, before the count publisher sends it.
    virtual void childrenCountChanged(std::size_t /*count*/) {}

private:
    void sendCount() {
        childrenCountChanged(typedChildren_.size());
        if (countSubject_) {
            countSubject_->send(typedChildren_.size());
        }
    }

    std::vector<ChildPtr> typedChildren_;
    mutable std::optional<Publishers::PassthroughSubject<std::size_t, Publishers::Never>> countSubject_;
};

} // namespace Platform::TreeNodes
