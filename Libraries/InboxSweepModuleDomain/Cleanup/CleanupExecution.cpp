/*
 * Tracks one cleanup run from plan to summary. The constructor settles on a checkpoint and fills
 * `remaining_`; the caller then alternates `nextBatch` and `confirm`, and it is `confirm` that
 * shrinks `remaining_` and grows the checkpoint. Sender results stay in `confirmed_` and are
 * merged afresh on each use, while events gather in `pendingEvents_` until drained. `stop` and
 * `finish` both go through `end`, which builds the outcome from the checkpoint and the merged
 * results.
 */
#include <InboxSweepModuleDomain/Cleanup/CleanupExecution.hpp>

#include <InboxSweepModuleDomain/Support/SaturatingArithmetic.hpp>

#include <algorithm>

namespace InboxSweepModuleDomain {

// The counts must add up: a checkpoint with 10 targets and 4 processed accepts a plan of 6 ids,
// none of them among the 4. Refused ids are not in the processed set, so a resuming plan has to
// list them again.
bool CleanupCheckpoint::canResume(const CleanupPlan& plan, const EmailAccount& account) const {
    const auto& targets = plan.targetMailIDs();
    return action_ == plan.action() && category_ == plan.category() &&
           Platform::Foundation::Unicode::equivalent(account_.email(), account.email()) &&
           account_.connectedAt() == account.connectedAt() &&
           static_cast<std::int64_t>(targets.size() + processedIds_.size()) == targetCount_ &&
           std::ranges::none_of(targets, [this](const MailID& id) { return processedIds_.contains(id); });
}

namespace {

// A resumed checkpoint keeps its own plan id and target count, so 4 done out of 10 stays out of 10
// although the new plan lists only 6.
CleanupCheckpoint startingCheckpoint(const CleanupPlan& plan, const EmailAccount& account,
                                     std::optional<CleanupCheckpoint> given) {
    if (given && given->canResume(plan, account)) {
        return std::move(*given);
    }
    return CleanupCheckpoint(plan.id(), plan.action(), plan.category(), {},
                             static_cast<std::int64_t>(plan.targetMailIDs().size()), account);
}

} // namespace

// `checkpoint_` is built from `plan_` and `account_`, not from the moved-from parameters, so both
// must stay declared before it.
CleanupExecution::CleanupExecution(CleanupPlan plan, EmailAccount account, std::optional<CleanupCheckpoint> checkpoint,
                                   std::unordered_map<MailID, std::int64_t> mailSizes)
    : plan_(std::move(plan)), account_(std::move(account)),
      checkpoint_(startingCheckpoint(plan_, account_, std::move(checkpoint))), mailSizes_(std::move(mailSizes)) {
    std::ranges::copy_if(plan_.targetMailIDs(), std::back_inserter(remaining_),
                         [this](const MailID& id) { return !checkpoint_.processedIds().contains(id); });
}

std::vector<MailID> CleanupExecution::nextBatch(std::int64_t size) const {
    // Must come before the cast: a negative size would turn into a huge unsigned number and hand
    // out everything.
    if (size <= 0) {
        return {};
    }
    const auto count = std::min(static_cast<std::size_t>(size), remaining_.size());
    return {remaining_.begin(), remaining_.begin() + static_cast<std::ptrdiff_t>(count)};
}

SenderResults CleanupExecution::mergedSenderResults() const {
    SenderResults merged;
    for (const BatchOutcome& batch : confirmed_) {
        for (const auto& [sender, result] : batch.perSenderUnsubscribe) {
            const auto [entry, inserted] = merged.try_emplace(sender, result);
            // A success is final, otherwise the latest result wins: failed, unsubscribed, failed
            // merges to unsubscribed.
            if (!inserted && !entry->second.countsAsUnsubscribed()) {
                entry->second = result;
            }
        }
    }
    return merged;
}

void CleanupExecution::confirm(const BatchOutcome& batchOutcome) {
    std::unordered_set<Sender> alreadyUnsubscribed;
    // Has to run before the batch joins `confirmed_`, or its own successes would look old and no
    // event would be queued.
    for (const auto& [sender, result] : mergedSenderResults()) {
        if (result.countsAsUnsubscribed()) {
            alreadyUnsubscribed.insert(sender);
        }
    }
    std::unordered_set<Sender> newlyUnsubscribed;
    for (const auto& [sender, result] : batchOutcome.perSenderUnsubscribe) {
        if (result.countsAsUnsubscribed() && !alreadyUnsubscribed.contains(sender)) {
            newlyUnsubscribed.insert(sender);
        }
    }
    confirmed_.push_back(batchOutcome);
    if (!newlyUnsubscribed.empty()) {
        pendingEvents_.push_back(EmailCleanupDomainEvent::sendersUnsubscribed(account_, std::move(newlyUnsubscribed)));
    }

    auto processed = checkpoint_.processedIds();
    processed.insert(batchOutcome.processed.begin(), batchOutcome.processed.end());
    checkpoint_ = CleanupCheckpoint(checkpoint_.planId(), checkpoint_.action(), checkpoint_.category(),
                                    std::move(processed), checkpoint_.targetCount(), account_);
    // Refusals stay out of the checkpoint and are kept only in this object.
    rejected_.insert(batchOutcome.rejected.begin(), batchOutcome.rejected.end());

    std::unordered_set<MailID> handled(batchOutcome.processed.begin(), batchOutcome.processed.end());
    handled.insert(batchOutcome.rejected.begin(), batchOutcome.rejected.end());
    // Ids that the outcome names in neither list stay, and are handed out again.
    std::erase_if(remaining_, [&](const MailID& id) { return handled.contains(id); });
}

std::vector<EmailCleanupDomainEvent> CleanupExecution::drainPendingEvents() {
    return std::exchange(pendingEvents_, {});
}

CleanupOutcome CleanupExecution::outcome(bool isPartial) const {
    const auto& processed = checkpoint_.processedIds();
    std::int64_t permanent = 0;
    std::int64_t bytes = 0;
    for (const MailID& id : processed) {
        permanent += plan_.permanentMailIDs().contains(id) ? 1 : 0;
        // A mail of unknown size still counts as cleaned but adds no bytes.
        if (const auto size = mailSizes_.find(id); size != mailSizes_.end()) {
            bytes = saturatingAdd(bytes, size->second);
        }
    }
    std::int64_t unsubscribed = 0;
    SenderResults failures;
    for (auto& [sender, result] : mergedSenderResults()) {
        if (result.countsAsUnsubscribed()) {
            ++unsubscribed;
        } else {
            failures.emplace(sender, result);
        }
    }
    return CleanupOutcome(plan_.action(), plan_.category(), static_cast<std::int64_t>(processed.size()), permanent,
                          unsubscribed, bytes, isPartial, std::move(failures));
}

CleanupOutcome CleanupExecution::end(bool isPartial) {
    auto result = outcome(isPartial);
    // Later calls still return the current figures; only the event is held back.
    if (!hasEnded_) {
        hasEnded_ = true;
        pendingEvents_.push_back(EmailCleanupDomainEvent::cleanupExecuted(account_, result));
    }
    return result;
}

CleanupOutcome CleanupExecution::stop() {
    bool partial = !remaining_.empty() || !rejected_.empty();
    if (!partial && plan_.action().involvesUnsubscribe()) {
        std::unordered_set<Sender> handled;
        for (const BatchOutcome& batch : confirmed_) {
            for (const auto& entry : batch.perSenderUnsubscribe) {
                handled.insert(entry.first);
            }
        }
        // A failed result counts as handled too: with 3 target senders, results for 2 make the run
        // partial, while 3 failures do not.
        partial = handled.size() < plan_.targetSenders().size();
    }
    return end(partial);
}

CleanupOutcome CleanupExecution::finish() {
    return end(false);
}

void CleanupExecution::stall() {
    pendingEvents_.push_back(EmailCleanupDomainEvent::cleanupStalled(account_, checkpoint_));
}

} // namespace InboxSweepModuleDomain
