#pragma once

#include <InboxSweepModuleDomain/Cleanup/CleanupAction.hpp>
#include <InboxSweepModuleDomain/Cleanup/CleanupConsequence.hpp>
#include <InboxSweepModuleDomain/Cleanup/CleanupPlan.hpp>
#include <InboxSweepModuleDomain/Mail/EmailAccount.hpp>
#include <InboxSweepModuleDomain/Mail/MailCategory.hpp>
#include <InboxSweepModuleDomain/Mail/MailID.hpp>
#include <InboxSweepModuleDomain/Mail/MailServiceResults.hpp>
#include <InboxSweepModuleDomain/Mail/Sender.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace InboxSweepModuleDomain {

using SenderResults = std::unordered_map<Sender, UnsubscribeResult>;

/// What the mail service did with one batch: mails acted on, mails refused (not retried in this run), and the
/// result per sender unsubscribed in it.
struct BatchOutcome {
    std::vector<MailID> processed;
    std::vector<MailID> rejected;
    SenderResults perSenderUnsubscribe;

    friend bool operator==(const BatchOutcome&, const BatchOutcome&) = default;
};

/// The resumable state of a plan's run, over all its runs.
class CleanupCheckpoint {
public:
    CleanupCheckpoint(std::string planId, CleanupAction action, MailCategory category,
                      std::unordered_set<MailID> processedIds, std::int64_t targetCount, EmailAccount account)
        : planId_(std::move(planId)), action_(action), category_(category), processedIds_(std::move(processedIds)),
          targetCount_(targetCount), account_(std::move(account)) {}

    [[nodiscard]] const std::string& planId() const { return planId_; }
    [[nodiscard]] CleanupAction action() const { return action_; }
    [[nodiscard]] MailCategory category() const { return category_; }
    [[nodiscard]] const std::unordered_set<MailID>& processedIds() const { return processedIds_; }
    /// The target count of the plan that made it.
    [[nodiscard]] std::int64_t targetCount() const { return targetCount_; }
    [[nodiscard]] const EmailAccount& account() const { return account_; }

    /// Whether a run of `plan` for `account` may go on from here: the same action, category, address and
    /// connection instant, and a plan of exactly the targets not processed yet (by count, none of them processed).
    /// The plan's id, senders and permanent set take no part.
    [[nodiscard]] bool canResume(const CleanupPlan& plan, const EmailAccount& account) const;

    friend bool operator==(const CleanupCheckpoint& a, const CleanupCheckpoint& b) {
        return Platform::Foundation::Unicode::equivalent(a.planId_, b.planId_) && a.action_ == b.action_ &&
               a.category_ == b.category_ && a.processedIds_ == b.processedIds_ && a.targetCount_ == b.targetCount_ &&
               a.account_ == b.account_;
    }

private:
    std::string planId_;
    CleanupAction action_;
    MailCategory category_;
    std::unordered_set<MailID> processedIds_;
    std::int64_t targetCount_;
    EmailAccount account_;
};

/// The summary of a run. Mail figures cover the whole checkpoint, sender figures this run.
class CleanupOutcome {
public:
    CleanupOutcome(CleanupAction action, MailCategory category, std::int64_t mailsCleaned,
                   std::int64_t mailsDeletedPermanently, std::int64_t sendersUnsubscribed, std::int64_t bytesFreed,
                   bool isPartial, SenderResults unsubscribeFailures)
        : action_(action), category_(category), mailsCleaned_(mailsCleaned),
          mailsDeletedPermanently_(mailsDeletedPermanently), sendersUnsubscribed_(sendersUnsubscribed),
          bytesFreed_(bytesFreed), isPartial_(isPartial), unsubscribeFailures_(std::move(unsubscribeFailures)) {}

    [[nodiscard]] CleanupAction action() const { return action_; }
    [[nodiscard]] MailCategory category() const { return category_; }
    [[nodiscard]] std::int64_t mailsCleaned() const { return mailsCleaned_; }
    [[nodiscard]] std::int64_t mailsDeletedPermanently() const { return mailsDeletedPermanently_; }
    [[nodiscard]] std::int64_t sendersUnsubscribed() const { return sendersUnsubscribed_; }
    [[nodiscard]] std::int64_t bytesFreed() const { return bytesFreed_; }
    [[nodiscard]] bool isPartial() const { return isPartial_; }
    /// The senders whose results do not count as unsubscribed.
    [[nodiscard]] const SenderResults& unsubscribeFailures() const { return unsubscribeFailures_; }

    [[nodiscard]] CleanupRunConsequence consequence() const {
        return action_.runConsequence(category_, mailsDeletedPermanently_, mailsCleaned_);
    }

    friend bool operator==(const CleanupOutcome&, const CleanupOutcome&) = default;

private:
    CleanupAction action_;
    MailCategory category_;
    std::int64_t mailsCleaned_;
    std::int64_t mailsDeletedPermanently_;
    std::int64_t sendersUnsubscribed_;
    std::int64_t bytesFreed_;
    bool isPartial_;
    SenderResults unsubscribeFailures_;
};

} // namespace InboxSweepModuleDomain
