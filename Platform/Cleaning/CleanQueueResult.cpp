#include <Platform/Cleaning/CleanQueueResult.hpp>

namespace Platform::Cleaning {

std::vector<std::shared_ptr<TreeNodes::Node>> CleanQueueResult::cleanedNodes() const {
    std::vector<std::shared_ptr<TreeNodes::Node>> nodes;
    for (const auto& result : operationResults) {
        if (const auto* results = result.nodeResults()) {
            for (const auto& node : *results) {
                if (node && *node) {
                    nodes.push_back(*node);
                }
            }
        }
    }
    return nodes;
}

} // namespace Platform::Cleaning
