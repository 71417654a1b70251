/*
 * Pairs two value types around one rule, `CleanupAction::runConsequence`: the full plan that a run
 * works through, and the bare counts shown for confirmation. The plan feeds the rule the sizes of
 * its id collections and stores the answer; the confirmation feeds it plain numbers. Given the
 * same action, category and counts, both make the same call. Neither type has setters, so the
 * plan's stored answer keeps matching its ids.
 */
#pragma once

#include <InboxSweepModuleDomain/Cleanup/CleanupAction.hpp>
#include <InboxSweepModuleDomain/Cleanup/CleanupConsequence.hpp>
#include <InboxSweepModuleDomain/Mail/MailCategory.hpp>
#include <InboxSweepModuleDomain/Mail/MailID.hpp>
#include <InboxSweepModuleDomain/Mail/Sender.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace InboxSweepModuleDomain {

/// One confirmed cleanup. The run consequence is worked out once here from the permanent set's size and the
/// target count; nothing checks that the permanent ids are among the targets.
class CleanupPlan {
public:
    // The consequence reads the members, since the parameters have been moved from by then. With
    // 10 targets and 2 permanent ids the call gets 2 and 10; a target id listed twice counts
    // twice.
    CleanupPlan(std::string id, CleanupAction action, std::vector<MailID> targetMailIDs,
                std::vector<Sender> targetSenders, MailCategory category, std::unordered_set<MailID> permanentMailIDs)
        : id_(std::move(id)), action_(action), targetMailIDs_(std::move(targetMailIDs)),
          targetSenders_(std::move(targetSenders)), category_(category), permanentMailIDs_(std::move(permanentMailIDs)),
          consequence_(action_.runConsequence(category_, static_cast<std::int64_t>(permanentMailIDs_.size()),
                                              static_cast<std::int64_t>(targetMailIDs_.size()))) {}

    [[nodiscard]] const std::string& id() const { return id_; }
    [[nodiscard]] CleanupAction action() const { return action_; }
    /// In the order batches are handed out.
    [[nodiscard]] const std::vector<MailID>& targetMailIDs() const { return targetMailIDs_; }
    // `CleanupExecution::stop` compares its length with the number of distinct senders that have a
    // result.
    [[nodiscard]] const std::vector<Sender>& targetSenders() const { return targetSenders_; }
    [[nodiscard]] MailCategory category() const { return category_; }
    // `CleanupExecution::outcome` counts the processed ids found here as permanently deleted.
    [[nodiscard]] const std::unordered_set<MailID>& permanentMailIDs() const { return permanentMailIDs_; }
    [[nodiscard]] const CleanupRunConsequence& consequence() const { return consequence_; }

    // The order of target mails and senders matters; the permanent ids compare as a set.
    friend bool operator==(const CleanupPlan& a, const CleanupPlan& b) {
        return Platform::Foundation::Unicode::equivalent(a.id_, b.id_) && a.action_ == b.action_ &&
               a.targetMailIDs_ == b.targetMailIDs_ && a.targetSenders_ == b.targetSenders_ &&
               a.category_ == b.category_ && a.permanentMailIDs_ == b.permanentMailIDs_ &&
               a.consequence_ == b.consequence_;
    }

private:
    std::string id_;
    CleanupAction action_;
    std::vector<MailID> targetMailIDs_;
    std::vector<Sender> targetSenders_;
    MailCategory category_;
    std::unordered_set<MailID> permanentMailIDs_;
    // Stays last: members are initialised in declaration order, and this one needs the action, the
    // category and both id collections.
    CleanupRunConsequence consequence_;
};

/// The figures shown when the user is asked to confirm; the consequence is worked out on each read.
class CleanupConfirmation {
public:
    CleanupConfirmation(CleanupAction action, MailCategory category, std::int64_t mailCount, std::int64_t senderCount,
                        std::int64_t permanentMailCount)
        : action_(action), category_(category), mailCount_(mailCount), senderCount_(senderCount),
          permanentMailCount_(permanentMailCount) {}

    [[nodiscard]] CleanupAction action() const { return action_; }
    [[nodiscard]] MailCategory category() const { return category_; }
    [[nodiscard]] std::int64_t mailCount() const { return mailCount_; }
    /// Takes no part in the consequence.
    [[nodiscard]] std::int64_t senderCount() const { return senderCount_; }
    [[nodiscard]] std::int64_t permanentMailCount() const { return permanentMailCount_; }

    [[nodiscard]] CleanupRunConsequence consequence() const {
        // Permanent count first, then the total; both are 64-bit integers, so swapping them would
        // still compile.
        return action_.runConsequence(category_, permanentMailCount_, mailCount_);
    }

    // Includes the sender count, so two confirmations can differ and still have the same
    // consequence.
    friend bool operator==(const CleanupConfirmation&, const CleanupConfirmation&) = default;

private:
    CleanupAction action_;
    MailCategory category_;
    std::int64_t mailCount_;
    std::int64_t senderCount_;
    std::int64_t permanentMailCount_;
};

} // namespace InboxSweepModuleDomain
