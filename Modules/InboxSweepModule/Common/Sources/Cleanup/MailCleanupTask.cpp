/*
 * Runs one confirmed mail cleanup from plan to per-row results, blocking the thread that calls
 * `execute`. The constructor copies the mails out of the nodes; `execute` then builds a plan and
 * an execution, which may continue from a stored checkpoint, and passes that execution through the
 * unsubscribe step, the batch loop, `finish` and `results`. Service calls go through `waitFor`,
 * which turns an asynchronous publisher into a value, an error or both. The execution's checkpoint
 * decides which mails count as done, while the member counters feed the progress display and log.
 */
#include <InboxSweepModule/Common/Sources/Cleanup/MailCleanupTask.hpp>

#include <InboxSweepModule/Common/Sources/Cleanup/MailUnsubscribeUnanswered.hpp>
#include <InboxSweepModule/Common/Sources/ResultsTree/MailNode.hpp>
#include <InboxSweepModule/Resources/InboxSweepModuleStrings.hpp>

#include <InboxSweepModuleDomain/Cleanup/CleanupPlan.hpp>
#include <InboxSweepModuleDomain/Subscriptions/MailSubscription.hpp>
#include <InboxSweepModuleDomain/Subscriptions/MailSubscriptionPolicy.hpp>
#include <InboxSweepModuleDomain/Subscriptions/UnsubscribedEndpoints.hpp>

#include <Platform/Cleaning/ControllableCancelledError.hpp>
#include <Platform/Concurrency/ContinuousClock.hpp>
#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/UUID.hpp>
#include <Platform/Publishers/Empty.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <mutex>
#include <semaphore>
#include <string_view>
#include <utility>

namespace InboxSweepModule {

using namespace InboxSweepModuleDomain;
using Platform::Cleaning::CleanQueueProgressValue;
using Platform::Cleaning::CleanTaskOutput;
using Platform::LogKit::LogLevel;

namespace {

constexpr std::string_view sourceTag = "InboxSweepModule/MailCleanupTask";

std::string_view caseName(CleanupAction action) {
    switch (action) {
    case CleanupAction::remove:
        return "remove";
    case CleanupAction::justUnsubscribe:
        return "justUnsubscribe";
    case CleanupAction::justArchive:
        return "justArchive";
    case CleanupAction::unsubscribeAndRemove:
        return "unsubscribeAndRemove";
    case CleanupAction::unsubscribeAndArchive:
        return "unsubscribeAndArchive";
    }
    return "remove";
}

std::string_view caseName(MailCategory category) {
    switch (category) {
    case MailCategory::smartCleanup:
        return "smartCleanup";
    case MailCategory::newslettersAndPromotions:
        return "newslettersAndPromotions";
    case MailCategory::manageSubscriptions:
        return "manageSubscriptions";
    case MailCategory::spam:
        return "spam";
    case MailCategory::drafts:
        return "drafts";
    case MailCategory::senders:
        return "senders";
    }
    return "smartCleanup";
}

std::string seconds(double value) {
    return fmt::format("{:.2f}s", value);
}

// Mails per minute for the log: 150 mails in 30 seconds give "300/min". Zero or negative time or
// mails give "n/a", which also avoids dividing by zero.
std::string rate(std::int64_t mails, double elapsed) {
    if (elapsed <= 0 || mails <= 0) {
        return "n/a";
    }
    return fmt::format("{:.0f}/min", static_cast<double>(mails) / elapsed * 60.0);
}

// Keeps the order of `nodes`, which `results` relies on when it pairs mails and nodes by index.
// The pointers must not be null.
std::vector<Mail> modelsOf(const MailCleanupTask::Nodes& nodes) {
    std::vector<Mail> models;
    models.reserve(nodes.size());
    for (const auto& node : nodes) {
        models.push_back(node->model());
    }
    return models;
}

// Negative sizes count as zero, so sizes 500, -1 and 300 add up to 800.
std::int64_t positiveSizeSum(const std::vector<Mail>& mails) {
    std::int64_t sum = 0;
    for (const auto& mail : mails) {
        sum += std::max<std::int64_t>(mail.size(), 0);
    }
    return sum;
}

// Describes the run by how many of its mails would be removed for good: with 3 such mails among
// 10, it passes 3 and 10.
CleanupRunConsequence nameConsequence(CleanupAction action, MailCategory category, const std::vector<Mail>& mails) {
    return action.runConsequence(category, static_cast<std::int64_t>(action.permanentlyRemovedMailIDs(mails).size()),
                                 static_cast<std::int64_t>(mails.size()));
}

std::string taskName(CleanupAction action, MailCategory category, const MailCleanupTask::Nodes& nodes) {
    return "MailCleanupTask<" +
           MailCleanupTask::progressTitle(action, nameConsequence(action, category, modelsOf(nodes))) + ">";
}

// The form chosen here matches the later updates: `unsubscribeStep` writes the senders form for an
// unsubscribe-only run, and `showMailProgress` writes the items form for batches.
CleanQueueProgressValue initialProgress(CleanupAction action, const MailCleanupTask::Nodes& nodes) {
    if (action == CleanupAction::justUnsubscribe) {
        return CleanQueueProgressValue::senders(0);
    }
    return CleanQueueProgressValue::items(0, static_cast<std::int64_t>(nodes.size()), 0,
                                          positiveSizeSum(modelsOf(nodes)));
}

// Ids without an entry in `sizes` add nothing, and negative sizes count as zero.
std::int64_t processedBytes(const std::unordered_set<MailID>& ids,
                            const std::unordered_map<MailID, std::int64_t>& sizes) {
    std::int64_t sum = 0;
    for (const auto& id : ids) {
        if (auto found = sizes.find(id); found != sizes.end()) {
            sum += std::max<std::int64_t>(found->second, 0);
        }
    }
    return sum;
}

// Signed on purpose, so that differences such as the one in `finish` can drop below zero and be
// clamped instead of wrapping round.
std::int64_t count(const auto& container) {
    return static_cast<std::int64_t>(container.size());
}

} // namespace

// The base class is built before any member, so its arguments compute the mails from `nodes` again
// instead of using `mailModels_`. Among the members, `mailModels_` must stay declared ahead of
// `permanentMailIDs_` and `totalBytes_`, which are derived from it. In `settings`, `performer`
// must be set; the other pointers and the callbacks are checked before use.
MailCleanupTask::MailCleanupTask(CleanupAction action, MailCategory category, const Nodes& nodes,
                                 MailCleanupTaskSettings settings)
    : TypedTask(taskName(action, category, nodes), nodes, initialProgress(action, nodes)), action_(action),
      mailCategory_(category), settings_(std::move(settings)), mailModels_(modelsOf(nodes)),
      permanentMailIDs_(action.permanentlyRemovedMailIDs(mailModels_)), totalBytes_(positiveSizeSum(mailModels_)) {
    // At least one unit, so an empty node list still has a total to complete; `results` adds the
    // same amount for an unsubscribe-only run.
    progressable().addEstimatedUnitsCount(std::max<std::int64_t>(count(nodes), 1));
}

std::string MailCleanupTask::progressTitle(CleanupAction action, const CleanupRunConsequence& runConsequence) {
    using Strings = InboxSweepModuleStrings;
    switch (action) {
    case CleanupAction::remove:
        // A mixed run is settled first, because only the other kinds go on to read the single
        // `consequence()` below.
        if (runConsequence.kind() == CleanupRunConsequence::Case::mixed) {
            return Strings::text(Strings::emailCleanupProgressRemovingEmails);
        }
        return Strings::text(runConsequence.consequence().kind() == CleanupConsequence::Case::permanent
                                 ? Strings::emailCleanupProgressDeletingDrafts
                                 : Strings::emailCleanupProgressMovingToTrash);
    case CleanupAction::justUnsubscribe:
        return Strings::text(Strings::emailCleanupProgressUnsubscribing);
    case CleanupAction::justArchive:
        return Strings::text(Strings::emailCleanupProgressArchiving);
    case CleanupAction::unsubscribeAndRemove:
        return Strings::text(Strings::emailCleanupProgressUnsubscribeRemoving);
    case CleanupAction::unsubscribeAndArchive:
        return Strings::text(Strings::emailCleanupProgressUnsubscribeArchiving);
    }
    return {};
}

// Seconds since the clock's own origin, so only the difference between two readings means
// anything.
double MailCleanupTask::now() const {
    const auto& clock = settings_.clock ? *settings_.clock : *Platform::Concurrency::ContinuousClock::shared();
    return clock.now().sinceOrigin.toSeconds();
}

// The closing bracket is left out: callers start their format with "{}]:" and supply it
// themselves.
std::string MailCleanupTask::linePrefix() const {
    return fmt::format("🧹 Email cleanup [{}/{}", caseName(action_), caseName(mailCategory_));
}

void MailCleanupTask::log(LogLevel level, std::string message) const {
    Platform::LogKit::log(
        level, settings_.logCategory, [message = std::move(message)] { return message; }, 0, true, sourceTag);
}

// Every mail-service call is waited for here: the last value and any failure land in lock-guarded slots, and the
// semaphore is signalled by the completion, the failure or the first cancel, whichever comes first.
template <typename Output>
MailCleanupTask::Waited<Output> MailCleanupTask::waitFor(const MailPublisher<Output, MailActionError>& publisher) {
    struct Slots {
        std::mutex mutex;
        std::optional<Output> value;          // Guarded by mutex.
        std::optional<MailActionError> error; // Guarded by mutex.
        std::counting_semaphore<> signal{0};
    };
    // Shared with the callbacks, so one that fires after this method has returned still writes to
    // live memory.
    auto slots = std::make_shared<Slots>();
    auto& control = controllable();
    auto cancelSubscription =
        control.onCancel().first().sink([slots](const std::monostate&) { slots->signal.release(); });
    // A cancel that came before the subscription has fired already.
    if (control.isCancelled()) {
        slots->signal.release();
    }
    auto subscription = publisher.sink(
        [slots](const Platform::Publishers::Completion<MailActionError>& completion) {
            if (completion.isFailure()) {
                std::lock_guard lock(slots->mutex);
                slots->error = completion.error();
            }
            slots->signal.release();
        },
        [slots](const Output& value) {
            std::lock_guard lock(slots->mutex);
            slots->value = value;
        });
    // Blocks until the first signal. Later signals have no effect, as the semaphore belongs to
    // this one call.
    slots->signal.acquire();
    subscription.cancel();
    cancelSubscription.cancel();

    Waited<Output> waited;
    {
        std::lock_guard lock(slots->mutex);
        waited.value = slots->value;
        waited.error = slots->error;
    }
    // An error from the service wins over a cancel. A value that arrived before the cancel is
    // returned beside the cancelled error, so callers must look at both: mails already confirmed
    // still have to be recorded.
    if (!waited.error && control.isCancelled()) {
        waited.error = MailActionError::cancelled();
    }
    return waited;
}

// The order matters: the sizes are filled before the execution is built from them, the checkpoint
// is loaded before the resumed count is read, and `finish` runs on early stops as well as on full
// runs.
CleanTaskOutput MailCleanupTask::execute() {
    const bool unsubscribesOnly = action_ == CleanupAction::justUnsubscribe;
    std::vector<MailID> targetMailIDs;
    std::vector<Sender> targetSenders;
    std::unordered_set<std::string> seenAddresses;
    for (const auto& mail : mailModels_) {
        // An unsubscribe-only run leaves this list empty, so its plan names senders but no mails
        // to act on.
        if (!unsubscribesOnly) {
            targetMailIDs.push_back(mail.id());
        }
        // Senders are told apart by exact address, in order of first appearance: five mails from
        // two addresses give two target senders, each taken from the first mail with that address.
        if (seenAddresses.insert(mail.sender().address()).second) {
            targetSenders.push_back(mail.sender());
        }
    }
    CleanupPlan plan(Platform::Foundation::UUID::random().uuidString(), action_, std::move(targetMailIDs),
                     std::move(targetSenders), mailCategory_,
                     unsubscribesOnly ? std::unordered_set<MailID>{} : permanentMailIDs_);

    // Sizes are stored as given, negatives included, and clamped wherever they are summed. For a
    // repeated id the first size stays.
    for (const auto& mail : mailModels_) {
        mailSizes_.try_emplace(mail.id(), mail.size());
    }
    auto checkpoint = settings_.storage ? settings_.storage->loadCheckpoint(settings_.account) : std::nullopt;
    // Takes the stored checkpoint, if there is one, so ids processed by an earlier run are already
    // in `processedIds()` before the first batch.
    CleanupExecution execution(plan, settings_.account, std::move(checkpoint), mailSizes_);
    const auto batchSize = settings_.batchSizing.batchSize(count(plan.targetMailIDs()), plan.consequence());
    runStart_ = now();

    const auto resumedCount = count(execution.checkpoint().processedIds());
    log(LogLevel::info,
        fmt::format("{}]: starting — {} mails in batches of {}, {} senders, {} already processed by an "
                    "earlier run",
                    linePrefix(), count(plan.targetMailIDs()), batchSize, count(plan.targetSenders()), resumedCount));
    // Summed over the map rather than taken from `totalBytes_`, so a mail listed twice is counted
    // once.
    if (settings_.nfr) {
        std::int64_t sizeSum = 0;
        for (const auto& [id, size] : mailSizes_) {
            sizeSum += std::max<std::int64_t>(size, 0);
        }
        settings_.nfr->trackCleanupStarted(action_, count(plan.targetMailIDs()), sizeSum);
        if (resumedCount > 0) {
            settings_.nfr->trackCleanupResumed(action_, resumedCount);
        }
    }

    std::optional<MailActionError> stopError;
    if (action_.involvesUnsubscribe() && !plan.targetSenders().empty()) {
        stopError = unsubscribeStep(execution);
    }
    // Mails are touched only when the unsubscribe step ended without an error. After a failure or
    // cancel there, no batch runs and the error goes straight to `finish` and `results`.
    if (!stopError) {
        stopError = batchLoop(execution, batchSize);
    }
    finish(execution, stopError);
    return results(execution, stopError);
}

// Sends all target senders in one call. Whatever results arrived are recorded even if the call
// also reported an error, and that error is returned so that `execute` skips the batches.
std::optional<MailActionError> MailCleanupTask::unsubscribeStep(CleanupExecution& execution) {
    const double started = now();
    auto waited = waitFor(settings_.performer->unsubscribe(execution.plan().targetSenders(), settings_.account));
    // Kept so that `finish` can leave this time out of the mail rate.
    unsubscribeSeconds_ = now() - started;

    std::vector<Sender> unsubscribed;
    if (waited.value) {
        for (const auto& [sender, result] : waited.value->perSender) {
            if (result.countsAsUnsubscribed()) {
                unsubscribed.push_back(sender);
            }
        }
    }
    log(LogLevel::info,
        fmt::format("{}]: unsubscribe step — {} of {} senders unsubscribed in {}", linePrefix(), count(unsubscribed),
                    count(execution.plan().targetSenders()), seconds(std::max(unsubscribeSeconds_, 0.0))));
    if (waited.value) {
        // `results` reads these later to decide whether an unsubscribe-only run succeeded.
        unsubscribeResults_ = waited.value->perSender;
        execution.confirm(BatchOutcome{{}, {}, waited.value->perSender});
        rememberEndpoints(unsubscribed);
        if (action_ == CleanupAction::justUnsubscribe) {
            taskProgressable().update([n = count(unsubscribed)](CleanQueueProgressValue& value) {
                value = CleanQueueProgressValue::senders(n);
            });
        }
    }
    return waited.error;
}

// Stores the tokens of the subscriptions that belong to the given senders. A storage failure is
// only logged, since the unsubscribe itself has already been done.
void MailCleanupTask::rememberEndpoints(const std::vector<Sender>& senders) {
    if (!settings_.storage || senders.empty()) {
        return;
    }
    const auto subscriptions = MailSubscription::group(mailModels_, MailSubscriptionPolicy::standard());
    const auto tokens =
        UnsubscribedEndpoints::tokens(std::unordered_set<Sender>(senders.begin(), senders.end()), subscriptions);
    if (tokens.empty()) {
        return;
    }
    try {
        settings_.storage->rememberUnsubscribedEndpoints(tokens, settings_.account);
    } catch (...) {
        log(LogLevel::error, fmt::format("{}]: failed to remember {} unsubscribed tokens: {}", linePrefix(),
                                         count(tokens), Platform::Core::describe(std::current_exception())));
    }
}

void MailCleanupTask::showMailProgress() {
    const auto figures =
        CleanQueueProgressValue::items(processedMailsCount_, count(mailModels_), std::max<std::int64_t>(freedBytes_, 0),
                                       std::max<std::int64_t>(totalBytes_, 0));
    taskProgressable().update([&figures](CleanQueueProgressValue& value) { value = figures; });
}

// Repeats until no ids are left, the run is cancelled, or a batch reports an error or confirms
// nothing. An empty return does not prove completion: a cancel seen by the loop condition also
// returns no error, so `results` checks the cancel flag itself.
std::optional<MailActionError> MailCleanupTask::batchLoop(CleanupExecution& execution, std::int64_t batchSize) {
    auto& control = controllable();
    std::int64_t batchNumber = 0;
    while (!control.isCancelled()) {
        // Pausing takes effect between batches, not inside one; the flag is polled every 10
        // milliseconds.
        while (control.isPaused()) {
            const auto& clock = settings_.clock ? *settings_.clock : *Platform::Concurrency::ContinuousClock::shared();
            clock.sleepFor(Platform::Concurrency::Duration::milliseconds(10));
        }
        const auto ids = execution.nextBatch(batchSize);
        if (ids.empty()) {
            return std::nullopt;
        }
        ++batchNumber;
        const double started = now();
        auto batch = performBatch(ids);
        const double took = now() - started;
        // Read before `confirm` below; afterwards the set would already hold this batch and the
        // logged total would count it twice.
        const auto handledBefore = count(execution.checkpoint().processedIds());
        log(LogLevel::info,
            fmt::format("{}]: batch {} — {} mails: {} confirmed, {} rejected in {} ({}); {}/{} processed, elapsed {}",
                        linePrefix(), batchNumber, count(ids), count(batch.processed), count(batch.rejected),
                        seconds(took), rate(count(batch.processed) + count(batch.rejected), took),
                        count(batch.processed) + handledBefore, count(execution.plan().targetMailIDs()),
                        seconds(now() - runStart_)));

        if (!batch.processed.empty()) {
            // Must come before the save, because the checkpoint written is the execution's own and
            // has to include this batch.
            execution.confirm(BatchOutcome{batch.processed, batch.rejected, {}});
            if (settings_.storage) {
                try {
                    settings_.storage->saveCheckpoint(execution.checkpoint());
                } catch (...) {
                    // A failed save does not stop the run: the mails are already processed and the
                    // execution still records them in memory.
                    Platform::LogKit::log(
                        LogLevel::error, settings_.logCategory,
                        [text = "Failed to save the cleanup checkpoint: " +
                                Platform::Core::describe(std::current_exception())] { return text; },
                        0, true, sourceTag);
                }
            }
            if (settings_.onMailsProcessed) {
                settings_.onMailsProcessed(batch.processed);
            }
            progressable().addUnits(count(batch.processed));
            processedMailsCount_ += count(batch.processed);
            for (const auto& id : batch.processed) {
                if (auto found = mailSizes_.find(id); found != mailSizes_.end()) {
                    freedBytes_ += std::max<std::int64_t>(found->second, 0);
                }
            }
            showMailProgress();
        } else if (!batch.rejected.empty()) {
            execution.confirm(BatchOutcome{{}, batch.rejected, {}});
        } else {
            // Nothing was confirmed or rejected, so the execution has not moved on; asking for
            // another batch could repeat the same ids without end.
            return batch.error;
        }
        progressable().addUnits(count(batch.rejected));
        // Rejected mails count as handled but free no space. With 47 processed and 3 rejected out
        // of 50, the count rises by 50 while `freedBytes_` grows by the sizes of the 47.
        processedMailsCount_ += count(batch.rejected);
        showMailProgress();
        // Checked only after the confirmed part of the batch has been recorded, so a partial
        // failure loses no progress.
        if (batch.error) {
            return batch.error;
        }
    }
    return std::nullopt;
}

// Splits the batch into mails to delete for good and the rest, since removal uses a different
// service call for each. An error in the first group returns at once with what was confirmed so
// far, and the second group is not attempted.
MailCleanupTask::PerformedBatch MailCleanupTask::performBatch(const std::vector<MailID>& ids) {
    std::vector<MailID> permanent;
    std::vector<MailID> others;
    for (const auto& id : ids) {
        (permanentMailIDs_.contains(id) ? permanent : others).push_back(id);
    }
    PerformedBatch batch;
    auto& performer = *settings_.performer;
    const auto& account = settings_.account;
    for (const bool permanentGroup : {true, false}) {
        const auto& group = permanentGroup ? permanent : others;
        if (group.empty()) {
            continue;
        }
        // Stands in when the action neither archives nor removes: it yields no value, so the batch
        // stays empty and `batchLoop` ends.
        MailPublisher<BatchProgress, MailActionError> call =
            Platform::Publishers::Empty<BatchProgress, MailActionError>();
        if (action_.archivesMail()) {
            call = performer.archive(group, account);
        } else if (action_.removesMail()) {
            // Only ids in `permanentMailIDs_` may reach `deleteDrafts`; everything else goes to
            // the trash.
            call = permanentGroup ? performer.deleteDrafts(group, account) : performer.trash(group, account);
        }
        auto waited = waitFor(call);
        if (waited.value) {
            batch.processed.insert(batch.processed.end(), waited.value->processed.begin(),
                                   waited.value->processed.end());
            batch.rejected.insert(batch.rejected.end(), waited.value->rejected.begin(), waited.value->rejected.end());
        }
        if (waited.error) {
            batch.error = std::move(waited.error);
            return batch;
        }
    }
    return batch;
}

// Closes the run in storage, in the execution, in the log and in tracking. Storage errors are
// swallowed here so that the remaining steps still happen and `results` can answer.
void MailCleanupTask::finish(CleanupExecution& execution, const std::optional<MailActionError>& stopError) {
    const auto processed = execution.checkpoint().processedIds();
    if (!processed.empty() && settings_.storage) {
        try {
            settings_.storage->dropMails(std::vector<MailID>(processed.begin(), processed.end()), settings_.account);
        } catch (...) {
        }
        // The checkpoint is cleared only when no batch is left; otherwise it stays for a later run
        // to resume from.
        if (execution.nextBatch(1).empty()) {
            try {
                settings_.storage->clearCheckpoint(settings_.account);
            } catch (...) {
            }
        }
    }
    // A run with nothing processed counts as having work left, even when no batch is pending.
    const bool workRemains = !(execution.nextBatch(1).empty() && !processed.empty());
    std::string reason;
    // Only a real failure with work left stalls the execution. A cancel, or an end without an
    // error, goes through `stop()`, whose outcome tells a partial end from a finished one.
    if (workRemains && stopError && stopError->kind() != MailActionError::Case::cancelled) {
        execution.stall();
        reason = "stalled (" + stopError->description() + ")";
    } else {
        const auto outcome = execution.stop();
        reason = stopError && stopError->kind() == MailActionError::Case::cancelled ? "cancelled by the user"
                 : outcome.isPartial()                                              ? "ended partial"
                                                                                    : "finished";
    }

    const double elapsed = now() - runStart_;
    const auto target = count(execution.plan().targetMailIDs());
    const auto rejected = count(execution.rejectedIds());
    // With a target of 100, 80 processed and 5 rejected, 15 are left. The rate covers mail work
    // only: a 90 second run with a 30 second unsubscribe step is measured over 60 seconds.
    log(LogLevel::info,
        fmt::format("{}]: {} in {} — {} processed, {} rejected, {} left of {} ({}); unsubscribe step {}", linePrefix(),
                    reason, seconds(elapsed), count(processed), rejected,
                    std::max<std::int64_t>(target - count(processed) - rejected, 0), target,
                    rate(count(processed) + rejected, elapsed - unsubscribeSeconds_), seconds(unsubscribeSeconds_)));

    if (settings_.nfr) {
        settings_.nfr->trackCleanupFinished(action_, stopError, workRemains, processedBytes(processed, mailSizes_),
                                            count(processed));
        if (stopError && stopError->kind() == MailActionError::Case::unauthorized) {
            settings_.nfr->trackAuthorizationFailed(Platform::ModuleKit::ModuleFlowContext::cleanup,
                                                    MailAuthError::sessionInvalid());
        }
    }
    // Drained after `stall` or `stop`, so events recorded by those calls are delivered too.
    auto events = execution.drainPendingEvents();
    if (settings_.onExecutionEvents) {
        settings_.onExecutionEvents(events);
    }
}

// Mail actions answer one entry per node, in node order. An unsubscribe-only run answers at most
// one entry, an error, and an empty output stands for no failure to report.
CleanTaskOutput MailCleanupTask::results(const CleanupExecution& execution,
                                         const std::optional<MailActionError>& stopError) {
    const bool cancelled = controllable().isCancelled();
    const auto& nodes = value();
    CleanTaskOutput output;
    if (action_ == CleanupAction::justUnsubscribe) {
        progressable().addUnits(std::max<std::int64_t>(count(nodes), 1));
        if (cancelled) {
            return output;
        }
        // A failed call reached no sender: answering nothing would read as a successful unsubscribe.
        if (stopError && stopError->kind() != MailActionError::Case::cancelled) {
            output.push_back(std::unexpected(std::make_exception_ptr(*stopError)));
            return output;
        }
        // One sender that counts as unsubscribed is enough for the run to pass. An error is added
        // only when none counts and at least one went unanswered.
        const auto anyCounts = std::ranges::any_of(
            unsubscribeResults_, [](const auto& entry) { return entry.second.countsAsUnsubscribed(); });
        if (unsubscribeResults_.empty() || anyCounts) {
            return output;
        }
        if (std::ranges::any_of(unsubscribeResults_, [](const auto& entry) { return entry.second.isUnanswered(); })) {
            output.push_back(std::unexpected(std::make_exception_ptr(MailUnsubscribeUnanswered())));
        }
        return output;
    }

    const auto& processed = execution.checkpoint().processedIds();
    output.reserve(nodes.size());
    for (std::size_t index = 0; index < nodes.size() && index < mailModels_.size(); ++index) {
        // The checkpoint also holds ids from earlier runs, so a mail finished before a resume is
        // answered as done.
        if (processed.contains(mailModels_[index].id())) {
            output.push_back(std::static_pointer_cast<Platform::TreeNodes::Node>(nodes[index]));
        } else if (cancelled) {
            output.push_back(
                std::unexpected(std::make_exception_ptr(Platform::Cleaning::ControllableCancelledError())));
        } else {
            // Without a stop error, a mail ends up here when it was never confirmed, for example
            // because the service rejected it; it then gets the general failure.
            output.push_back(std::unexpected(std::make_exception_ptr(
                stopError.value_or(MailActionError::failed("mail was not confirmed by the mail service")))));
        }
    }
    return output;
}

} // namespace InboxSweepModule
