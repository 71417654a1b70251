#pragma once

#include <Platform/Cleaning/CleanQueueResult.hpp>
#include <Platform/TreeNodes/Node.hpp>

#include <functional>

namespace Platform::Cleaning {

/// Takes the nodes a cleaning run cleaned out of the tree: each leaves its parent, in one removal per parent, and a
/// group node (as the predicate tells) that the run emptied leaves its own parent too.
class CleanQueueResultNodesUpdater {
public:
    using IsGroupNode = std::function<bool(const TreeNodes::Node&)>;

    explicit CleanQueueResultNodesUpdater(IsGroupNode isGroupNode) : isGroupNode_(std::move(isGroupNode)) {}

    /// Applies `result` to the tree under `node`; cleaned nodes outside it are left alone.
    void update(TreeNodes::Node& node, const CleanQueueResult& result) const;

private:
    IsGroupNode isGroupNode_;
};

} // namespace Platform::Cleaning
