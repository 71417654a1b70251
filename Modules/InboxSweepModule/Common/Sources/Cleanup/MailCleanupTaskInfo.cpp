#include <InboxSweepModule/Common/Sources/Cleanup/MailCleanupTaskInfo.hpp>

#include <InboxSweepModule/Common/Sources/Cleanup/MailCleanupTask.hpp>

namespace InboxSweepModule {

using InboxSweepModuleDomain::MailCategory;

MailCleanupTaskInfo::TaskID MailCleanupTaskInfo::taskID(MailCategory category) {
    switch (category) {
    case MailCategory::smartCleanup:
        return TaskID("Email Cleanup Smart Cleanup");
    case MailCategory::newslettersAndPromotions:
        return TaskID("Email Cleanup Newsletters & Promotions");
    case MailCategory::manageSubscriptions:
        return TaskID("Email Cleanup Subscriptions");
    case MailCategory::spam:
        return TaskID("Email Cleanup Spam");
    case MailCategory::drafts:
        return TaskID("Email Cleanup Drafts");
    case MailCategory::senders:
        return TaskID("Email Cleanup Senders");
    }
    return TaskID("Email Cleanup Smart Cleanup");
}

std::string MailCleanupTaskInfo::title() const {
    const auto action = pendingAction_();
    return MailCleanupTask::progressTitle(action, pendingRunConsequence_());
}

} // namespace InboxSweepModule
