#include <Platform/TreeNodes/TotalSizeable.hpp>

#include <Platform/TreeNodes/Node.hpp>

namespace Platform::TreeNodes {

std::shared_ptr<SizerType> TotalSizeable::totalSizerOf(const Node& node) {
    const auto* sizeable = node.asTotalSizeable();
    return sizeable ? sizeable->totalSizer() : nullptr;
}

} // namespace Platform::TreeNodes
