#pragma once

#include <Platform/Cleaning/CleanTaskInfoType.hpp>

#include <functional>
#include <memory>
#include <vector>

namespace Platform::Cleaning {

/// Cleans the chosen items under a node of type `N` with a task of type `Task`: the selector gives the items a
/// run would touch, the filter picks the chosen ones, the operation makes the task for them.
template <typename N, typename Item, typename Task> class OperationBasedNodeCleaner {
public:
    using Selector = std::function<std::vector<std::shared_ptr<Item>>(N&)>;
    using Filter = std::function<bool(const Item&)>;
    using Operation = std::function<std::shared_ptr<Task>(N&, const std::vector<std::shared_ptr<Item>>&)>;

    OperationBasedNodeCleaner(std::shared_ptr<CleanTaskInfoType> info, Selector selector, Filter filter,
                              Operation operation)
        : info_(std::move(info)), selector_(std::move(selector)), filter_(std::move(filter)),
          operation_(std::move(operation)) {}

    [[nodiscard]] const std::shared_ptr<CleanTaskInfoType>& info() const { return info_; }
    /// The items a run over `node` would touch.
    [[nodiscard]] std::vector<std::shared_ptr<Item>> candidates(N& node) const { return selector_(node); }
    /// The candidates the filter keeps, in order.
    [[nodiscard]] std::vector<std::shared_ptr<Item>> chosen(N& node) const {
        std::vector<std::shared_ptr<Item>> kept;
        for (auto& item : candidates(node)) {
            if (item && filter_(*item)) {
                kept.push_back(std::move(item));
            }
        }
        return kept;
    }
    /// The task over the chosen items; none when nothing is chosen.
    [[nodiscard]] std::shared_ptr<Task> makeTask(N& node) const {
        auto items = chosen(node);
        return items.empty() ? nullptr : operation_(node, items);
    }

private:
    std::shared_ptr<CleanTaskInfoType> info_;
    Selector selector_;
    Filter filter_;
    Operation operation_;
};

} // namespace Platform::Cleaning
