#pragma once

#include <InboxSweepModuleDomain/Cleanup/CleanupAction.hpp>
#include <InboxSweepModuleDomain/Mail/MailCategory.hpp>

#include <memory>
#include <vector>

namespace InboxSweepModule {

class MailCleanupTask;
class MailNode;

/// Makes the task that cleans the chosen mail rows of one category.
class MailCleanupTaskProviding {
public:
    virtual ~MailCleanupTaskProviding() = default;
    [[nodiscard]] virtual std::shared_ptr<MailCleanupTask>
    makeTask(InboxSweepModuleDomain::CleanupAction action, InboxSweepModuleDomain::MailCategory category,
             const std::vector<std::shared_ptr<MailNode>>& nodes) = 0;
};

} // namespace InboxSweepModule
