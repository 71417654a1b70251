#pragma once

#include <InboxSweepModule/Common/Sources/ResultsTree/EmailCleanupRootNode.hpp>

#include <Platform/Statistics/ModuleControllerStatisticsTrackerType.hpp>

namespace InboxSweepModule {

/// The module controller's statistics of the results: a cleaned root adds nothing, and the root is counted under
/// no cleaning category.
class EmailCleanupControllerStatisticsTracker final
    : public Platform::Statistics::ModuleControllerStatisticsTrackerType<EmailCleanupRootNode> {
public:
    void trackCleaned(const EmailCleanupRootNode&) override {}
    [[nodiscard]] std::optional<std::string> cleaningCategory(const EmailCleanupRootNode&) const override {
        return std::nullopt;
    }
};

} // namespace InboxSweepModule
