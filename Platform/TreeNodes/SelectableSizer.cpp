#include <Platform/TreeNodes/SelectableSizer.hpp>

#include <Platform/TreeNodes/Node.hpp>
#include <Platform/TreeNodes/Selection.hpp>
#include <Platform/TreeNodes/Sizeable.hpp>

namespace Platform::TreeNodes {

namespace {
std::shared_ptr<SizerType> selectedSizerOf(const Node& node) {
    const auto* sizeable = node.asSizeable();
    return sizeable ? sizeable->sizer() : nullptr;
}
} // namespace

void SelectableSizer::childrenAdded(const Node&, const std::vector<std::shared_ptr<Node>>& children) {
    for (const auto& child : children) {
        auto sizer = selectedSizerOf(*child);
        if (!sizer || sizer.get() == this) {
            continue;
        }
        // A child without children of its own counts its whole size while selected; one with children
        // already holds only its selected part.
        std::shared_ptr<Selection> gate;
        if (auto* selection = Selection::of(*child); selection && !selection->followsChildren()) {
            gate = std::static_pointer_cast<Selection>(selection->shared_from_this());
        }
        link(*sizer, gate);
    }
}

void SelectableSizer::childrenRemoved(const Node&, const std::vector<std::shared_ptr<Node>>& children) {
    for (const auto& child : children) {
        if (auto sizer = selectedSizerOf(*child)) {
            unlink(*sizer);
        }
    }
}

} // namespace Platform::TreeNodes
