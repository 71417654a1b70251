#include <Platform/Cleaning/CleanQueueResultNodesUpdater.hpp>

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Platform::Cleaning {

namespace {

using TreeNodes::Node;

bool isUnder(const Node& node, const Node& top) {
    for (const Node* n = node.parent(); n; n = n->parent()) {
        if (n == &top) {
            return true;
        }
    }
    return false;
}

// Removes `nodes` from their parents, one removal per parent in order of first appearance; answers the parents.
std::vector<Node*> removeFromParents(const Node::Nodes& nodes) {
    std::vector<Node*> parents;
    std::unordered_map<Node*, Node::Nodes> byParent;
    for (const auto& node : nodes) {
        Node* parent = node->parent();
        auto [entry, isNew] = byParent.try_emplace(parent);
        if (isNew) {
            parents.push_back(parent);
        }
        entry->second.push_back(node);
    }
    for (Node* parent : parents) {
        parent->removeChildNodes(byParent[parent]);
    }
    return parents;
}

} // namespace

void CleanQueueResultNodesUpdater::update(Node& node, const CleanQueueResult& result) const {
    Node::Nodes cleaned;
    for (auto& cleanedNode : result.cleanedNodes()) {
        if (isUnder(*cleanedNode, node)) {
            cleaned.push_back(std::move(cleanedNode));
        }
    }
    while (!cleaned.empty()) {
        // Emptied groups by their parent, so each parent's children are listed once.
        std::vector<Node*> grandparents;
        std::unordered_map<Node*, std::unordered_set<const Node*>> emptiedBy;
        for (Node* parent : removeFromParents(cleaned)) {
            // The top node itself stays, however empty.
            if (parent != &node && isGroupNode_ && isGroupNode_(*parent) && parent->children().empty() &&
                parent->parent()) {
                auto [entry, isNew] = emptiedBy.try_emplace(parent->parent());
                if (isNew) {
                    grandparents.push_back(parent->parent());
                }
                entry->second.insert(parent);
            }
        }
        cleaned.clear();
        for (Node* grandparent : grandparents) {
            for (auto& child : grandparent->children()) {
                if (emptiedBy[grandparent].contains(child.get())) {
                    cleaned.push_back(std::move(child));
                }
            }
        }
    }
}

} // namespace Platform::Cleaning
