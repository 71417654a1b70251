#pragma once

#include <InboxSweepModule/Common/Sources/Cleanup/MailCleanupTask.hpp>
#include <InboxSweepModule/Common/Sources/Cleanup/MailCleanupTaskProviding.hpp>

namespace InboxSweepModule {

/// Makes the cleanup tasks of one scanned account, every task sharing the factory's settings.
class MailCleanupTaskFactory final : public MailCleanupTaskProviding {
public:
    explicit MailCleanupTaskFactory(MailCleanupTaskSettings settings) : settings_(std::move(settings)) {}

    [[nodiscard]] const MailCleanupTaskSettings& settings() const { return settings_; }

    [[nodiscard]] std::shared_ptr<MailCleanupTask>
    makeTask(InboxSweepModuleDomain::CleanupAction action, InboxSweepModuleDomain::MailCategory category,
             const std::vector<std::shared_ptr<MailNode>>& nodes) override {
        return std::make_shared<MailCleanupTask>(action, category, nodes, settings_);
    }

private:
    const MailCleanupTaskSettings settings_;
};

} // namespace InboxSweepModule
