#include <Platform/ModuleKit/Widgets/DetailsNodeOutlineViewUIManager.hpp>

#include <Platform/ModuleKit/Results/RowProtocols.hpp>

namespace Platform::ModuleKit {

void DetailsNodeOutlineViewUIManager::customizeCell(Cell& cell, TreeNodes::Node& node, int /*row*/) {
    auto* representable = dynamic_cast<DetailsItemInfoRepresentable*>(&node);
    cell.rootView().configure(representable != nullptr ? representable->detailsItemInfo() : nullptr);
}

} // namespace Platform::ModuleKit
