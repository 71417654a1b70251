#pragma once

#include <InboxSweepModuleDomain/Cleanup/CleanupPlan.hpp>
#include <InboxSweepModuleDomain/Cleanup/CleanupRunRecords.hpp>
#include <InboxSweepModuleDomain/Events/EmailCleanupDomainEvent.hpp>
#include <InboxSweepModuleDomain/Mail/EmailAccount.hpp>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace InboxSweepModuleDomain {

/// The bookkeeping of one run of a plan: hands out its mail ids in batches, takes back what the service did with
/// each, keeps the resumable checkpoint and queues the run's events. No lock, no clock, no input or output; its
/// owner keeps it to one thread. No operation fails, in any state or order.
class CleanupExecution {
public:
    /// Resumes from `checkpoint` when it can resume for this plan and account; otherwise starts afresh.
    CleanupExecution(CleanupPlan plan, EmailAccount account, std::optional<CleanupCheckpoint> checkpoint,
                     std::unordered_map<MailID, std::int64_t> mailSizes);

    [[nodiscard]] const CleanupPlan& plan() const { return plan_; }
    [[nodiscard]] const EmailAccount& account() const { return account_; }
    [[nodiscard]] const CleanupCheckpoint& checkpoint() const { return checkpoint_; }
    [[nodiscard]] const std::unordered_set<MailID>& processedIds() const { return checkpoint_.processedIds(); }
    [[nodiscard]] const std::unordered_set<MailID>& rejectedIds() const { return rejected_; }

    /// The first `size` ids still to do, in plan order; they stay until a confirmed outcome names them.
    [[nodiscard]] std::vector<MailID> nextBatch(std::int64_t size) const;
    /// Takes in what the service did with a batch; ids outside the plan are accepted too.
    void confirm(const BatchOutcome& batchOutcome);
    /// The queued events, oldest first; the queue is left empty.
    [[nodiscard]] std::vector<EmailCleanupDomainEvent> drainPendingEvents();
    /// Ends the run, partial when ids remain or were refused, or senders to unsubscribe were not all handled.
    /// Only the first `stop` or `finish` queues `cleanupExecuted`.
    CleanupOutcome stop();
    /// As `stop`, never partial.
    CleanupOutcome finish();
    /// Reports that the run cannot go on; queues `cleanupStalled` on every call and ends nothing.
    void stall();

private:
    [[nodiscard]] SenderResults mergedSenderResults() const;
    [[nodiscard]] CleanupOutcome outcome(bool isPartial) const;
    CleanupOutcome end(bool isPartial);

    CleanupPlan plan_;
    EmailAccount account_;
    CleanupCheckpoint checkpoint_;
    std::vector<EmailCleanupDomainEvent> pendingEvents_;
    std::vector<MailID> remaining_;
    std::vector<BatchOutcome> confirmed_;
    std::unordered_map<MailID, std::int64_t> mailSizes_;
    std::unordered_set<MailID> rejected_;
    bool hasEnded_ = false;
};

} // namespace InboxSweepModuleDomain
