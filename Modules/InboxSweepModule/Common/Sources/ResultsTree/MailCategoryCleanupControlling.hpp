#pragma once

#include <InboxSweepModuleDomain/Cleanup/CleanupAction.hpp>
#include <InboxSweepModuleDomain/Cleanup/CleanupPlan.hpp>
#include <InboxSweepModuleDomain/Mail/MailCategory.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace InboxSweepModule {

/// What the footer reads of the open category and arms on it.
class MailCategoryCleanupControlling {
public:
    virtual ~MailCategoryCleanupControlling() = default;

    [[nodiscard]] virtual InboxSweepModuleDomain::MailCategory mailCategory() const = 0;
    [[nodiscard]] virtual InboxSweepModuleDomain::CleanupAction pendingAction() const = 0;
    virtual void setPendingAction(InboxSweepModuleDomain::CleanupAction action) = 0;
    [[nodiscard]] virtual std::int64_t selectedMailCount() const = 0;
    /// Selected mails that a removal deletes for good: drafts.
    [[nodiscard]] virtual std::int64_t selectedPermanentMailCount() const = 0;
    /// Distinct sender addresses of the selected mails.
    [[nodiscard]] virtual std::int64_t selectedSenderCount() const = 0;
    /// Distinct sender addresses of the selected one-click mails.
    [[nodiscard]] virtual std::int64_t selectedUnsubscribableSenderCount() const = 0;
    /// Every sender of the selected mails has a selected one-click mail; false when nothing is selected.
    [[nodiscard]] virtual bool allSelectedSendersUnsubscribable() const = 0;
    /// Runs `body` while the tree holds back arriving mails; directly when the node is in no tree.
    virtual void runHoldingMailArrivals(const std::function<void()>& body) = 0;

    /// As `runHoldingMailArrivals`, answering what `body` answers.
    template <typename Body> auto performHoldingMailArrivals(Body&& body) -> std::invoke_result_t<Body&> {
        using Result = std::invoke_result_t<Body&>;
        if constexpr (std::is_void_v<Result>) {
            runHoldingMailArrivals([&] { body(); });
        } else {
            std::optional<Result> result;
            runHoldingMailArrivals([&] { result.emplace(body()); });
            return std::move(*result);
        }
    }

    /// What the user is asked before `action` runs: archiving leaves drafts out of the mail count, and only
    /// removing actions report permanent deletions.
    [[nodiscard]] InboxSweepModuleDomain::CleanupConfirmation
    confirmation(InboxSweepModuleDomain::CleanupAction action) const {
        using InboxSweepModuleDomain::CleanupAction;
        const auto mails = selectedMailCount();
        const auto permanent = selectedPermanentMailCount();
        switch (action) {
        case CleanupAction::remove:
            return {action, mailCategory(), mails, selectedSenderCount(), permanent};
        case CleanupAction::justUnsubscribe:
            return {action, mailCategory(), 0, selectedUnsubscribableSenderCount(), 0};
        case CleanupAction::justArchive:
            return {action, mailCategory(), mails - permanent, selectedSenderCount(), 0};
        case CleanupAction::unsubscribeAndRemove:
            return {action, mailCategory(), mails, selectedUnsubscribableSenderCount(), permanent};
        case CleanupAction::unsubscribeAndArchive:
            return {action, mailCategory(), mails - permanent, selectedUnsubscribableSenderCount(), 0};
        }
        return {action, mailCategory(), mails, selectedSenderCount(), permanent};
    }
};

} // namespace InboxSweepModule
