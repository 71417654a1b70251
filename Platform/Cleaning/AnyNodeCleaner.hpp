#pragma once

#include <Platform/Cleaning/CleanTask.hpp>
#include <Platform/Cleaning/OperationBasedNodeCleaner.hpp>
#include <Platform/TreeNodes/Node.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Platform::Cleaning {

/// A node cleaner of any node, item and task type. Asked about a node of another type than its own, it has no
/// candidates and makes no task.
class AnyNodeCleaner {
public:
    using Nodes = std::vector<std::shared_ptr<TreeNodes::Node>>;

    template <typename N, typename Item, typename Task>
    explicit AnyNodeCleaner(OperationBasedNodeCleaner<N, Item, Task> base)
        : info_(base.info()), candidates_([base](TreeNodes::Node& node, bool chosenOnly) -> Nodes {
              auto* typed = dynamic_cast<N*>(&node);
              if (!typed) {
                  return {};
              }
              auto items = chosenOnly ? base.chosen(*typed) : base.candidates(*typed);
              return Nodes(items.begin(), items.end());
          }),
          makeTask_([base](TreeNodes::Node& node) -> std::optional<CleanTask> {
              auto* typed = dynamic_cast<N*>(&node);
              auto task = typed ? base.makeTask(*typed) : nullptr;
              if (!task) {
                  return std::nullopt;
              }
              return CleanTask::make(base.info(), task);
          }) {}

    [[nodiscard]] const std::shared_ptr<CleanTaskInfoType>& info() const { return info_; }
    [[nodiscard]] Nodes candidates(TreeNodes::Node& node) const { return candidates_(node, false); }
    [[nodiscard]] Nodes chosen(TreeNodes::Node& node) const { return candidates_(node, true); }
    /// The task over the chosen items of `node`; none when nothing is chosen.
    [[nodiscard]] std::optional<CleanTask> makeTask(TreeNodes::Node& node) const { return makeTask_(node); }

private:
    std::shared_ptr<CleanTaskInfoType> info_;
    std::function<Nodes(TreeNodes::Node&, bool)> candidates_;
    std::function<std::optional<CleanTask>(TreeNodes::Node&)> makeTask_;
};

} // namespace Platform::Cleaning
