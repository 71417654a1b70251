#pragma once

#include <Platform/ModuleKit/Widgets/ModuleViews.hpp>
#include <Platform/TreeNodes/Node.hpp>
#include <Platform/ViewKit/Widgets/NiblessTableCellView.hpp>

namespace Platform::ModuleKit {

/// Drives the outline of a results screen's details pane and fills each row's cell. Features subclass it to add
/// to the standard cell.
class DetailsNodeOutlineViewUIManager {
public:
    using Cell = ViewKit::NiblessTableCellView<DetailsItemCellView>;

    virtual ~DetailsNodeOutlineViewUIManager() = default;

    /// Shows the node's details item (a `DetailsItemInfoRepresentable` node) in the cell; a node without one
    /// leaves the cell empty.
    virtual void customizeCell(Cell& cell, TreeNodes::Node& node, int row);
};

} // namespace Platform::ModuleKit
