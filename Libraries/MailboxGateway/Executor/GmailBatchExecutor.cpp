/*
 * Runs one bulk Gmail write, either a label change or a draft deletion, over a list of message ids
 * and reports progress as it goes. A subscription to execute starts a task that calls run, which
 * drops ids an earlier checkpoint lists as done, splits the rest into chunks, sends them in order,
 * then saves a checkpoint and publishes progress after each chunk. A run that ends unstopped
 * removes the succeeded rows from storage and clears the checkpoint, while a stopped, cancelled or
 * failed run leaves it for resuming. The stop flag, the active task and the draft index outlive a
 * single run and are shared under lock_.
 */
#include <MailboxGateway/Executor/GmailBatchExecutor.hpp>

#include <MailboxGateway/Transport/ErrorIdentity.hpp>
#include <MailboxGateway/Transport/GmailFailureReason.hpp>

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/ContinuousClock.hpp>
#include <Platform/Core/Error.hpp>
#include <Platform/Publishers/Completion.hpp>

#include <algorithm>
#include <cstdio>
#include <unordered_set>

namespace MailboxGateway {

using Platform::Publishers::AnyCancellable;
using Platform::Publishers::Completion;

namespace {

// Negative and NaN values fail the comparison and print as 0.00s; 1.5 prints as "1.50s".
std::string seconds(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2fs", value > 0 ? value : 0);
    return text;
}

// A zero, negative or NaN time gives "n/a" instead of a division by zero, and so does a count of
// zero. For example, 50 ids in 30 seconds give 50 / 30 * 60, printed as "100/min".
std::string perMinute(std::size_t count, double elapsed) {
    if (!(elapsed > 0) || count == 0) {
        return "n/a";
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.0f/min", static_cast<double>(count) / elapsed * 60);
    return text;
}

// A 404 on deletion means that the draft no longer exists, which is the result the caller wanted,
// so run counts it as a success.
bool isDraftGone(const GmailRequestFailure& failure) {
    const auto error = failure.apiError();
    return error && error->statusCode() == 404;
}

} // namespace

// Working state of one run, owned by that run's stack and so used without a lock. Ids move from
// targetIDs into the three result collections; the checkpoint and the progress values are both
// built from it.
struct GmailBatchExecutor::ExecutionState {
    GmailWriteOperation operation;
    std::vector<std::string> targetIDs;
    std::string executionID;
    Platform::Foundation::Date createdAt;
    std::set<std::string> succeeded;
    std::map<std::string, std::string> failed;
    // Ids that the stored checkpoint lists as done; they are not sent again, but they still count
    // as handled.
    std::set<std::string> skippedAlreadyProcessed;
    bool didRefreshDraftIndex = false;

    [[nodiscard]] bool isHandled(const std::string& id) const {
        return succeeded.contains(id) || failed.contains(id) || skippedAlreadyProcessed.contains(id);
    }
    // Counts the union of the three collections instead of adding their sizes, because they can
    // overlap: an id that appears twice in the targets can land in two chunks, one of which
    // succeeds and one of which fails. Such an id counts once here.
    [[nodiscard]] std::int64_t handledCount() const {
        std::unordered_set<std::string> handled(succeeded.begin(), succeeded.end());
        for (const auto& [id, _] : failed) {
            handled.insert(id);
        }
        handled.insert(skippedAlreadyProcessed.begin(), skippedAlreadyProcessed.end());
        return static_cast<std::int64_t>(handled.size());
    }
    // The outcome copies all three collections, so it is attached only to the last value and the
    // value sent after each chunk stays small. With targets a, a and b the total is 3 while
    // processed reaches 2.
    [[nodiscard]] GmailBatchProgress progress(bool finished) const {
        GmailBatchProgress value{handledCount(), static_cast<std::int64_t>(failed.size()),
                                 static_cast<std::int64_t>(targetIDs.size()), finished, std::nullopt};
        if (finished) {
            value.outcome = GmailBatchOutcome{succeeded, failed, skippedAlreadyProcessed};
        }
        return value;
    }
};

// The object must be owned by a shared_ptr, because execute calls weak_from_this, which yields an
// empty pointer for any other kind of ownership. The Token argument keeps the constructor public
// for make_shared while marking it as not meant for direct use.
std::shared_ptr<GmailBatchExecutor> GmailBatchExecutor::make(std::string accountEmail,
                                                             std::shared_ptr<const GmailWriteTransport> transport,
                                                             std::shared_ptr<GmailQuotaCoordinator> quotaCoordinator,
                                                             std::shared_ptr<GmailMessagesStorageType> storage,
                                                             QuotaPolicy policy, std::string accountTag,
                                                             Environment environment) {
    return std::make_shared<GmailBatchExecutor>(Token{}, std::move(accountEmail), std::move(transport),
                                                std::move(quotaCoordinator), std::move(storage), std::move(policy),
                                                std::move(accountTag), std::move(environment));
}

GmailBatchExecutor::GmailBatchExecutor(Token, std::string accountEmail,
                                       std::shared_ptr<const GmailWriteTransport> transport,
                                       std::shared_ptr<GmailQuotaCoordinator> quotaCoordinator,
                                       std::shared_ptr<GmailMessagesStorageType> storage, QuotaPolicy policy,
                                       std::string accountTag, Environment environment)
    : accountEmail_(std::move(accountEmail)), transport_(std::move(transport)),
      quotaCoordinator_(std::move(quotaCoordinator)), storage_(std::move(storage)), policy_(std::move(policy)),
      accountTag_(std::move(accountTag)), environment_(std::move(environment)) {
    // elapsedSince and run use the clock without a null check, so it has to be set before the
    // constructor ends.
    if (!environment_.clock) {
        environment_.clock = Platform::Concurrency::ContinuousClock::shared();
    }
}

// The result is compared with the stored executionID to decide whether a checkpoint belongs to
// this work, so a change in what is fed here, or in its order, makes existing checkpoints stop
// matching.
std::string GmailBatchExecutor::executionIdentifier(const GmailWriteOperation& operation,
                                                    const std::vector<std::string>& ids) {
    std::uint64_t hash = 14695981039346656037ULL;
    const auto feed = [&](std::string_view text) {
        for (const unsigned char byte : text) {
            // FNV-1a mixes the byte in before it multiplies; swapping the two steps would give a
            // different hash.
            hash ^= byte;
            hash *= 1099511628211ULL;
        }
    };
    feed(operation.kindIdentifier());
    // The label change is part of a label write's identity, so another change over the same ids starts afresh.
    if (operation.kind() == GmailWriteOperation::Kind::modifyLabels) {
        const auto change = *operation.labelChange();
        // Adding A and B and removing C feeds "+A,B,-C,". The signs keep an added label apart from
        // a removed one, and the commas keep the labels "AB" and "A", "B" apart. Labels are fed in
        // the order in which the change holds them.
        feed("+");
        for (const auto& label : change.add) {
            feed(label);
            feed(",");
        }
        feed("-");
        for (const auto& label : change.remove) {
            feed(label);
            feed(",");
        }
    }
    // Sorts a copy, since the caller's order still decides the order of sending. Duplicates stay
    // in, so a, a and a alone give different identifiers.
    std::vector<std::string> sorted = ids;
    std::ranges::sort(sorted);
    for (const auto& id : sorted) {
        feed(id);
        feed(",");
    }
    // Sixteen hex digits and the terminating zero; the 016 width keeps leading zeros, so the
    // length is fixed.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// Dispatches on the variant inside the failure, so a new alternative without an overload here
// fails to compile. The text ends up in the failed map and from there in the outcome that
// subscribers receive.
std::string GmailBatchExecutor::failureReason(const GmailRequestFailure& failure) {
    struct Visitor {
        const GmailRequestFailure& failure;
        std::string operator()(const GmailRequestFailure::RateLimited&) const { return "rateLimited"; }
        std::string operator()(const GmailRequestFailure::Network& network) const {
            return "network(" + std::to_string(ErrorIdentity::identify(network.underlying).code) + ")";
        }
        std::string operator()(const GmailRequestFailure::LocalWriteFailed& local) const {
            return "localWriteFailed(" + std::to_string(ErrorIdentity::identify(local.underlying).code) + ")";
        }
        // The status code is read from the whole failure, which is why the visitor keeps a
        // reference to it. With status 403 the text is "http(403)", and without an API error it is
        // "fatal".
        std::string operator()(const GmailRequestFailure::Fatal&) const {
            const auto error = failure.apiError();
            return error ? "http(" + std::to_string(error->statusCode()) + ")" : "fatal";
        }
        std::string operator()(const GmailRequestFailure::AuthInvalid&) const { return "authInvalid"; }
        std::string operator()(const GmailRequestFailure::Parsing&) const { return "parsing"; }
    };
    return std::visit(Visitor{failure}, failure.value());
}

// Only raises a flag, which run reads before each chunk and once after the loop, so a request
// already in flight is completed. The next subscription lowers the flag again, so a stop asked
// before a run starts has no effect on that run.
void GmailBatchExecutor::requestStop() {
    std::lock_guard guard(lock_);
    isStopRequested_ = true;
}

// Returns the account's stored checkpoint whatever operation or ids it was made for. Only run
// compares its executionID, so a caller that wants to resume has to pass the same operation and
// ids again.
std::optional<GmailExecutionCheckpoint> GmailBatchExecutor::pendingCheckpoint() {
    return storage_->loadCheckpoint(accountEmail_, GmailCheckpointSlot::batchExecution);
}

bool GmailBatchExecutor::isRunning() const {
    std::lock_guard guard(lock_);
    return activeTask_.has_value();
}

Platform::Publishers::AnyPublisher<GmailBatchProgress, std::exception_ptr>
GmailBatchExecutor::execute(GmailWriteOperation operation, std::vector<std::string> ids) {
    using Publisher = Platform::Publishers::AnyPublisher<GmailBatchProgress, std::exception_ptr>;
    // The publisher holds the executor weakly, so an unused publisher does not keep it alive. If
    // the executor is gone at subscription time, the stream finishes without a value.
    std::weak_ptr<GmailBatchExecutor> weak = weak_from_this();
    return Publisher::create([weak, operation = std::move(operation), ids = std::move(ids)](Subscriber subscriber) {
        auto executor = weak.lock();
        if (!executor) {
            subscriber.send(Completion<std::exception_ptr>::finished());
            return AnyCancellable();
        }
        {
            std::lock_guard guard(executor->lock_);
            // Without this reset, a stop meant for an earlier run would end this one before its
            // first chunk.
            executor->isStopRequested_ = false;
        }
        auto ended = std::make_shared<bool>(false); // guarded by the executor's lock_
        // The task holds the executor strongly, so it lives until run has returned even if its
        // owner lets go. The operation and ids are copied, because the publisher may be subscribed
        // to again.
        const Platform::Concurrency::Task<void> task([executor, operation, ids, subscriber, ended] {
            executor->run(operation, ids, subscriber);
            std::lock_guard guard(executor->lock_);
            *ended = true;
            executor->activeTask_.reset();
        });
        {
            std::lock_guard guard(executor->lock_);
            // The task can finish before this point is reached. Storing it then would leave
            // activeTask_ set with nobody to reset it, and isRunning would stay true, so the ended
            // flag and activeTask_ are checked and changed under the same lock.
            if (!*ended) {
                executor->activeTask_ = task;
            }
        }
        // Cancelling the subscription cancels the task; run notices it between chunks or through a
        // thrown CancellationError, and then saves a checkpoint.
        return AnyCancellable([task] { task.cancel(); });
    });
}

// Runs on the task and reports everything through the subscriber instead of throwing. A normal
// end, a stop and a cancellation each send a last progress value with the outcome and then finish.
// Any other exception sends a failure completion without that last value, so only the checkpoint
// then records what was done.
void GmailBatchExecutor::run(const GmailWriteOperation& operation, const std::vector<std::string>& ids,
                             const Subscriber& subscriber) {
    const auto started = environment_.clock->now();
    quotaCoordinator_->suspendBackground();
    // Background traffic comes back on every way out, from a task of its own.
    struct Resume {
        std::shared_ptr<GmailQuotaCoordinator> coordinator;
        ~Resume() {
            // The lambda copies the shared pointer, because the task can outlive this scope and
            // the struct with it.
            const Platform::Concurrency::Task<void> resume(
                [coordinator = coordinator] { coordinator->resumeBackground(); });
        }
    } resume{quotaCoordinator_};

    ExecutionState state{operation, ids, executionIdentifier(operation, ids), environment_.now(), {}, {}, {}, false};
    const auto kind = std::string(operation.kindIdentifier());
    const auto total = ids.size();
    double checkpointSeconds = 0;
    // The rate counts succeeded and failed ids but leaves out skipped ones, since those cost no
    // request in this run and would inflate it.
    const auto summary = [&](const std::string& result, double finalizeSeconds) {
        const double elapsed = elapsedSince(started);
        return kind + " " + result + " in " + seconds(elapsed) + " — " + std::to_string(state.succeeded.size()) +
               " succeeded, " + std::to_string(state.failed.size()) + " failed, " +
               std::to_string(state.skippedAlreadyProcessed.size()) + " skipped (" +
               perMinute(state.succeeded.size() + state.failed.size(), elapsed) + ") | " +
               transport_->takeTimings().summary() + " checkpoint=" + seconds(checkpointSeconds) +
               " finalize=" + seconds(finalizeSeconds);
    };
    // The lock is needed because requestStop is called from outside the task.
    const auto stopRequested = [&] {
        std::lock_guard guard(lock_);
        return isStopRequested_;
    };

    try {
        // A checkpoint that cannot be read does not stop the work: the run goes on without
        // skipping anything and sends every id again. Cancellation is passed on so that the outer
        // handler can end the run.
        try {
            const auto stored = storage_->loadCheckpoint(accountEmail_, GmailCheckpointSlot::batchExecution);
            // A checkpoint left by another operation or another set of ids has a different
            // identifier and is ignored; applying it could skip ids that this operation never
            // touched.
            if (stored && stored->executionID == state.executionID) {
                for (const auto& id : ids) {
                    if (stored->processedIDs.contains(id)) {
                        state.skippedAlreadyProcessed.insert(id);
                    }
                }
                info("resuming checkpoint — " + std::to_string(state.skippedAlreadyProcessed.size()) + "/" +
                     std::to_string(total) + " already processed");
            }
        } catch (const Platform::Concurrency::CancellationError&) {
            throw;
        } catch (...) {
        }

        const bool drafts = operation.kind() == GmailWriteOperation::Kind::deleteDrafts;
        if (drafts) {
            bool cached = false;
            {
                std::lock_guard guard(lock_);
                cached = cachedDraftIndex_.has_value();
            }
            if (!cached) {
                // The listing is done without the lock, since it makes requests and would
                // otherwise block requestStop and isRunning. An exception from it ends the run
                // before any draft is deleted. The index stays on the executor, so a later run can
                // skip the listing.
                auto index = loadDraftIndex();
                std::lock_guard guard(lock_);
                cachedDraftIndex_ = std::move(index);
            }
        }

        std::vector<std::string> pending;
        for (const auto& id : ids) {
            if (!state.isHandled(id)) {
                pending.push_back(id);
            }
        }
        // Drafts are deleted one by one, so a stop, a checkpoint and a progress value can fall
        // between any two of them. With 2500 pending ids and a chunk size of 1000, the chunks hold
        // 1000, 1000 and 500 ids; the min keeps the last range inside the vector. The policy's
        // size must be above zero, or start would not advance.
        const auto chunkSize = drafts ? std::size_t{1} : static_cast<std::size_t>(policy_.batchModifyChunkSize());
        std::vector<std::vector<std::string>> chunks;
        for (std::size_t start = 0; start < pending.size(); start += chunkSize) {
            chunks.emplace_back(pending.begin() + static_cast<std::ptrdiff_t>(start),
                                pending.begin() +
                                    static_cast<std::ptrdiff_t>(std::min(pending.size(), start + chunkSize)));
        }
        const std::string plan = drafts ? std::to_string(chunks.size()) + " item(s), one request each"
                                        : std::to_string(chunks.size()) + " chunk(s) of up to " +
                                              std::to_string(policy_.batchModifyChunkSize());
        info(kind + " starting — " + std::to_string(pending.size()) + " of " + std::to_string(total) +
             " ids to send (" + std::to_string(state.skippedAlreadyProcessed.size()) + " already processed), " + plan);

        // Empty is acceptable only for draft deletion. The label branch dereferences the change
        // unchecked, so each other kind has to supply one.
        const auto change = operation.labelChange();
        for (std::size_t number = 1; number <= chunks.size(); ++number) {
            const auto& chunk = chunks[number - 1];
            // A stop leaves the loop and ends through the normal path below, whereas a
            // cancellation throws and ends in the handler for CancellationError.
            if (stopRequested()) {
                break;
            }
            Platform::Concurrency::checkCancellation();
            const auto chunkStarted = environment_.clock->now();
            if (!drafts) {
                // The request covers the whole chunk, so its ids succeed or fail together: a fatal
                // failure with status 403 records "http(403)" for each of them. The loop then goes
                // on with the next chunk. Exceptions of other types are not caught here and end
                // the run.
                try {
                    transport_->batchModify(chunk, change->add, change->remove);
                    state.succeeded.insert(chunk.begin(), chunk.end());
                } catch (const GmailRequestFailure& failure) {
                    for (const auto& id : chunk) {
                        state.failed[id] = failureReason(failure);
                    }
                }
            } else {
                for (const auto& id : chunk) {
                    // Copies the draft id out while holding the lock, because a reference into the
                    // map would not survive the index being replaced or the entry erased.
                    const auto lookUp = [&]() -> std::optional<std::string> {
                        std::lock_guard guard(lock_);
                        if (!cachedDraftIndex_) {
                            return std::nullopt;
                        }
                        const auto found = cachedDraftIndex_->draftIDsByMessageID.find(id);
                        return found == cachedDraftIndex_->draftIDsByMessageID.end()
                                   ? std::nullopt
                                   : std::optional<std::string>(found->second);
                    };
                    auto draftID = lookUp();
                    // The cached index may be older than the draft, so a miss triggers one fresh
                    // listing. The flag allows this once per run: of three unknown ids, the first
                    // reloads the index and the other two fail at once if the new index lacks them
                    // too.
                    if (!draftID && !state.didRefreshDraftIndex) {
                        state.didRefreshDraftIndex = true;
                        auto index = loadDraftIndex();
                        {
                            std::lock_guard guard(lock_);
                            cachedDraftIndex_ = std::move(index);
                        }
                        draftID = lookUp();
                    }
                    if (!draftID) {
                        state.failed[id] = "draftNotFound";
                        // The chunk holds only this id, so control moves on to the checkpoint and
                        // progress steps below.
                        continue;
                    }
                    bool deleted = false;
                    try {
                        transport_->deleteDraft(*draftID);
                        deleted = true;
                    } catch (const GmailRequestFailure& failure) {
                        if (isDraftGone(failure)) {
                            deleted = true;
                        } else {
                            state.failed[id] = failureReason(failure);
                        }
                    }
                    if (deleted) {
                        state.succeeded.insert(id);
                        // Dropping the entry keeps the cached index in step with the mailbox, so a
                        // later lookup does not return the id of a deleted draft.
                        std::lock_guard guard(lock_);
                        if (cachedDraftIndex_) {
                            cachedDraftIndex_->draftIDsByMessageID.erase(id);
                        }
                    }
                }
            }
            const double writeSeconds = elapsedSince(chunkStarted);
            const auto checkpointStarted = environment_.clock->now();
            // The write has already reached the server, so a failed save is logged and the run
            // goes on. Each save holds the full set of processed ids, so the next successful one
            // makes up for it.
            try {
                saveCheckpoint(state);
            } catch (...) {
                Platform::LogKit::logError(environment_.storeCategory,
                                           [text = Platform::Core::describe(std::current_exception())] {
                                               return "Failed to persist the batch checkpoint: " + text;
                                           });
            }
            const double checkpointWrite = elapsedSince(checkpointStarted);
            checkpointSeconds += checkpointWrite;
            // Draft deletions would otherwise log a line per item: with 60 drafts, only items 25,
            // 50 and 60 are logged.
            const bool logChunk = !drafts || number % 25 == 0 || number == chunks.size();
            if (logChunk) {
                const std::string label =
                    drafts ? "item " + std::to_string(number) + "/" + std::to_string(chunks.size())
                           : "chunk " + std::to_string(number) + "/" + std::to_string(chunks.size()) + " — " +
                                 std::to_string(chunk.size()) + " ids";
                info(kind + " " + label + " in " + seconds(writeSeconds) + " (" +
                     perMinute(chunk.size(), writeSeconds) + "), checkpoint " + seconds(checkpointWrite) + "; " +
                     std::to_string(state.handledCount()) + "/" + std::to_string(total) + " processed");
            }
            subscriber.send(state.progress(false));
            // No pause follows the last chunk, as nothing is left to send.
            if (!drafts && number < chunks.size()) {
                transport_->paceBetweenChunks();
            }
        }

        // The loop looks for a stop or a cancellation only before a chunk, so one that arrives
        // during the last chunk is noticed here. It too keeps the checkpoint and skips the
        // cleanup.
        const bool stopped = stopRequested() || Platform::Concurrency::isCancelled();
        const auto finalizeStarted = environment_.clock->now();
        if (!stopped) {
            if (!state.succeeded.empty()) {
                // Both cleanup steps have their own handler, so one that fails neither prevents
                // the other nor turns a completed write into a failure. Only succeeded ids lose
                // their cached rows.
                try {
                    storage_->removeMessages({state.succeeded.begin(), state.succeeded.end()}, accountEmail_);
                } catch (...) {
                    error("completed, but the cached rows were not removed: " +
                          Platform::Core::describe(std::current_exception()));
                }
            }
            try {
                // Failed ids do not keep the checkpoint alive; after this, running the same ids
                // again sends them all.
                storage_->clearCheckpoint(accountEmail_, GmailCheckpointSlot::batchExecution);
            } catch (...) {
                error("completed, but the checkpoint was not cleared: " +
                      Platform::Core::describe(std::current_exception()));
            }
        }
        info(summary(stopped ? "stopped, checkpoint kept" : "complete", elapsedSince(finalizeStarted)));
        subscriber.send(state.progress(true));
        subscriber.send(Completion<std::exception_ptr>::finished());
    } catch (const Platform::Concurrency::CancellationError&) {
        try {
            saveCheckpoint(state);
        } catch (...) {
        }
        info(summary("cancelled, checkpoint kept", 0));
        subscriber.send(state.progress(true));
        subscriber.send(Completion<std::exception_ptr>::finished());
    } catch (...) {
        const auto failure = std::current_exception();
        try {
            saveCheckpoint(state);
        } catch (...) {
        }
        error(summary("failed (" + gmailFailureReason(failure) + "), checkpoint kept", 0));
        subscriber.send(Completion<std::exception_ptr>::failure(failure));
    }
}

// Follows the page tokens, starting with none, until a page comes without one. If two pages name
// the same message, the later draft id wins. The index is returned only once complete, so an
// exception midway leaves the cached index as it was.
GmailDraftIndex GmailBatchExecutor::loadDraftIndex() const {
    const auto started = environment_.clock->now();
    GmailDraftIndex index;
    std::int64_t pages = 0;
    std::optional<std::string> token;
    while (true) {
        // Checked before each page, so a long listing can be cancelled between requests.
        Platform::Concurrency::checkCancellation();
        auto page = transport_->listDrafts(token);
        for (auto& [message, draft] : page.draftIDsByMessageID) {
            index.draftIDsByMessageID[message] = draft;
        }
        ++pages;
        if (!page.nextPageToken) {
            break;
        }
        token = page.nextPageToken;
    }
    info("draft index loaded — " + std::to_string(index.draftIDsByMessageID.size()) + " drafts across " +
         std::to_string(pages) + " page(s) in " + seconds(elapsedSince(started)));
    return index;
}

// Failed ids are left out, so resuming tries them again. Skipped ids are carried over, or a second
// interruption would forget the first run's work: if 40 ids were skipped and 30 succeeded since,
// 70 are saved.
void GmailBatchExecutor::saveCheckpoint(const ExecutionState& state) const {
    GmailExecutionCheckpoint checkpoint;
    checkpoint.executionID = state.executionID;
    checkpoint.accountEmail = accountEmail_;
    checkpoint.operationKind = std::string(state.operation.kindIdentifier());
    checkpoint.processedIDs = state.succeeded;
    checkpoint.processedIDs.insert(state.skippedAlreadyProcessed.begin(), state.skippedAlreadyProcessed.end());
    checkpoint.targetCount = static_cast<std::int64_t>(state.targetIDs.size());
    checkpoint.createdAt = state.createdAt;
    checkpoint.updatedAt = environment_.now();
    storage_->saveCheckpoint(checkpoint, GmailCheckpointSlot::batchExecution);
}

double GmailBatchExecutor::elapsedSince(Platform::Concurrency::Clock::Instant start) const {
    return (environment_.clock->now() - start).toSeconds();
}

void GmailBatchExecutor::info(std::string text) const {
    Platform::LogKit::logInfo(environment_.execCategory,
                              [line = "📧 Gmail exec [" + accountTag_ + "]: " + std::move(text)] { return line; });
}

void GmailBatchExecutor::error(std::string text) const {
    Platform::LogKit::logError(environment_.execCategory,
                               [line = "📧 Gmail exec [" + accountTag_ + "]: " + std::move(text)] { return line; });
}

} // namespace MailboxGateway
