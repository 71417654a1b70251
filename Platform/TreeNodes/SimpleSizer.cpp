/*
 * Links the sizer that the accessor gives for a joining child without a gate, so it counts
 * whatever is selected, and unlinks it when the child leaves.
 */
#include <Platform/TreeNodes/SimpleSizer.hpp>

#include <Platform/TreeNodes/Node.hpp>

namespace Platform::TreeNodes {

void SimpleSizer::childrenAdded(const Node&, const std::vector<std::shared_ptr<Node>>& children) {
    for (const auto& child : children) {
        // Linked to itself, a sizer would feed each change back into its own sum.
        if (auto sizer = accessor_ ? accessor_(*child) : nullptr; sizer && sizer.get() != this) {
            link(*sizer, nullptr);
        }
    }
}

void SimpleSizer::childrenRemoved(const Node&, const std::vector<std::shared_ptr<Node>>& children) {
    for (const auto& child : children) {
        if (auto sizer = accessor_ ? accessor_(*child) : nullptr) {
            unlink(*sizer);
        }
    }
}

} // namespace Platform::TreeNodes
