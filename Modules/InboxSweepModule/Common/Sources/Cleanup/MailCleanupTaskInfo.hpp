#pragma once

#include <InboxSweepModuleDomain/Cleanup/CleanupAction.hpp>
#include <InboxSweepModuleDomain/Cleanup/CleanupConsequence.hpp>
#include <InboxSweepModuleDomain/Mail/MailCategory.hpp>

#include <Platform/Cleaning/CleanTaskInfoType.hpp>
#include <Platform/ModuleKit/Tagged.hpp>

#include <functional>
#include <string>

namespace InboxSweepModule {

/// The identifier and title the clean queue shows for one category's cleanup. The title is worked out on every
/// ask from the node's current action and run consequence, so it follows the user's choice.
class MailCleanupTaskInfo final : public Platform::Cleaning::CleanTaskInfoType {
public:
    using TaskID = Platform::ModuleKit::Tagged<Platform::ModuleKit::SPWTask, std::string>;

    MailCleanupTaskInfo(TaskID taskID, std::function<InboxSweepModuleDomain::CleanupAction()> pendingAction,
                        std::function<InboxSweepModuleDomain::CleanupRunConsequence()> pendingRunConsequence)
        : taskID_(std::move(taskID)), pendingAction_(std::move(pendingAction)),
          pendingRunConsequence_(std::move(pendingRunConsequence)) {}

    [[nodiscard]] static TaskID taskID(InboxSweepModuleDomain::MailCategory category);

    [[nodiscard]] const TaskID& taskID() const { return taskID_; }
    [[nodiscard]] std::string taskIdentifier() const override { return taskID_.rawValue(); }
    [[nodiscard]] std::string title() const override;

private:
    const TaskID taskID_;
    const std::function<InboxSweepModuleDomain::CleanupAction()> pendingAction_;
    const std::function<InboxSweepModuleDomain::CleanupRunConsequence()> pendingRunConsequence_;
};

} // namespace InboxSweepModule
