#pragma once

#include <AgentAbilitiesCore/ResultSchema/Scan.hpp>

#include <string>
#include <vector>

namespace AgentAbilitiesBench {

namespace R = AgentAbilitiesCore::ResultSchemaV2;

/// A scan of 20 categories, each with 99 rows: 2,000 tree nodes.
inline R::Scan largeScan() {
    R::Scan scan{.scanID = "scan-1", .scannedAt = Platform::Foundation::Date::fromTimeIntervalSince1970(1.7e9)};
    for (int c = 0; c < 20; ++c) {
        R::TreeNode category{.nodeID = "c" + std::to_string(c),
                             .title = "Category " + std::to_string(c),
                             .level = R::NodeLevel::category,
                             .selection = R::Selection::mixed,
                             .sizeBytes = 1'000'000'000,
                             .selectedSizeBytes = 500'000'000,
                             .itemCount = 99,
                             .hasChildren = true,
                             .canBeSelected = true,
                             .children = std::vector<R::TreeNode>{}};
        for (int r = 0; r < 99; ++r) {
            category.children->push_back(
                R::TreeNode{.nodeID = "c" + std::to_string(c) + "r" + std::to_string(r),
                            .title = "Cache of com.example.app" + std::to_string(r),
                            .level = R::NodeLevel::row,
                            .selection = r % 2 ? R::Selection::selected : R::Selection::deselected,
                            .sizeBytes = 10'000'000 + r,
                            .selectedSizeBytes = r % 2 ? 10'000'000 + r : 0,
                            .itemCount = 1,
                            .canBeSelected = true,
                            .iconKey = "user_caches",
                            .path = "/Users/ada/Library/Caches/com.example.app" + std::to_string(r)});
        }
        scan.categories.push_back(std::move(category));
    }
    scan.itemCount = 1980;
    return scan;
}

} // namespace AgentAbilitiesBench
