/*
 * Runs one mail account's operations as publishers, where a subscription starts the work on a task
 * of its own. Most operations go through taskPublisher, which turns the body's outcome into a
 * completion and keeps the task in a table that cancelAll empties; hasListingWork starts its task
 * directly and stays out of that table. Tasks share the current run's state, replaced as a whole
 * by beginRun, and a telemetry total that drainScanTelemetry empties. The task table, the run
 * state and the telemetry each have their own mutex, and no method here holds two of them at once.
 */
#include <MailboxGateway/Sync/GmailMessagesProvider.hpp>

#include <MailboxGateway/Transport/GmailFailureReason.hpp>
#include <MailboxGateway/Transport/GmailQuotaOperation.hpp>
#include <MailboxGateway/Transport/RedactedTag.hpp>
#include <MailboxGateway/Transport/Sleep.hpp>

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/ContinuousClock.hpp>
#include <Platform/Publishers/Completion.hpp>

#include <utility>

namespace MailboxGateway {

using Platform::Publishers::AnyCancellable;
using Platform::Publishers::Completion;

GmailListingPlan GmailListingPlan::decide(const std::optional<std::string>& syncPosition,
                                          const std::optional<GmailListingCheckpoint>& checkpoint,
                                          const std::optional<std::string>& runHistoryID) {
    // An empty string counts as no position: "" with a checkpoint gives FromCheckpoint, and ""
    // without one gives Full. runHistoryID is used only on that last route.
    if (syncPosition && !syncPosition->empty()) {
        return {Incremental{*syncPosition}};
    }
    if (checkpoint) {
        return {FromCheckpoint{*checkpoint}};
    }
    return {Full{runHistoryID}};
}

std::string GmailListingPlan::logText() const {
    if (std::holds_alternative<Full>(route)) {
        return "full listing";
    }
    if (const auto* resume = std::get_if<FromCheckpoint>(&route)) {
        // A checkpoint with a next page token still has pages to request; one without a token
        // holds a finished listing, so its text says reused.
        return resume->checkpoint.nextPageToken ? "listing continued from its checkpoint"
                                                : "listing reused from its checkpoint";
    }
    return "incremental listing";
}

std::shared_ptr<GmailMessagesProvider>
GmailMessagesProvider::make(std::string accountEmail, std::shared_ptr<const GmailAPIClient> client,
                            std::shared_ptr<GmailMessagesStorageType> storage, QuotaPolicy policy,
                            BackoffSchedule backoff, std::shared_ptr<const GmailMailStateReading> stateReader,
                            std::shared_ptr<const GmailMailStateWriting> stateWriter, Environment environment) {
    // The shared owner made here is what weak_from_this in taskPublisher depends on. An instance
    // without one would give an empty weak pointer, and its subscriptions would finish at once
    // with no value.
    return std::make_shared<GmailMessagesProvider>(
        Token{}, std::move(accountEmail), std::move(client), std::move(storage), std::move(policy), backoff,
        std::move(stateReader), std::move(stateWriter), std::move(environment));
}

// The fallbacks read the member client_, since the parameter has been moved from by then. Members
// are initialised in the order the class declares them, so client_ must stay declared before
// stateReader_ and stateWriter_, and accountEmail_ before accountTag_.
GmailMessagesProvider::GmailMessagesProvider(Token, std::string accountEmail,
                                             std::shared_ptr<const GmailAPIClient> client,
                                             std::shared_ptr<GmailMessagesStorageType> storage, QuotaPolicy policy,
                                             BackoffSchedule backoff,
                                             std::shared_ptr<const GmailMailStateReading> stateReader,
                                             std::shared_ptr<const GmailMailStateWriting> stateWriter,
                                             Environment environment)
    : accountEmail_(std::move(accountEmail)), client_(std::move(client)),
      stateReader_(stateReader ? std::move(stateReader) : client_),
      stateWriter_(stateWriter ? std::move(stateWriter) : client_), storage_(std::move(storage)),
      policy_(std::move(policy)), backoff_(backoff), accountTag_(redactedTag(accountEmail_)),
      environment_(std::move(environment)) {}

// MARK: Tasks

template <typename T>
GmailPublisher<T>
GmailMessagesProvider::taskPublisher(std::function<void(GmailMessagesProvider&, const Subscriber<T>&)> body) {
    // Holding the publisher does not keep the provider alive. A subscription made after the
    // provider is gone gets a plain finish, not an error.
    std::weak_ptr<GmailMessagesProvider> weak = weak_from_this();
    return GmailPublisher<T>::create([weak, body = std::move(body)](Subscriber<T> subscriber) {
        auto provider = weak.lock();
        if (!provider) {
            subscriber.send(Completion<std::exception_ptr>::finished());
            return AnyCancellable();
        }
        const auto id = provider->environment_.uuid();
        // Set by the task as it leaves, so a task that ends before it is registered is never registered.
        auto ended = std::make_shared<bool>(false); // guarded by the provider's lock_
        // The task holds the provider strongly, so a running operation can't lose it. While
        // registered, the table holds the task in turn; the erase at the end of the task, in the
        // cancellable or through cancelAll drops that entry. The body is copied because one
        // publisher may be subscribed to several times.
        const Platform::Concurrency::Task<void> task([provider, body, subscriber, id, ended] {
            try {
                body(*provider, subscriber);
                subscriber.send(Completion<std::exception_ptr>::finished());
            } catch (const Platform::Concurrency::CancellationError&) {
                // Subscribers can't tell a cancelled operation from one that completed without a
                // value, so a missing value must not be read as success.
                subscriber.send(Completion<std::exception_ptr>::finished());
            } catch (...) {
                subscriber.send(Completion<std::exception_ptr>::failure(std::current_exception()));
            }
            // The completion is sent before the lock is taken. A subscriber that reacts to it by
            // calling cancelAll or activeTaskCount therefore doesn't deadlock on lock_, though it
            // may still find this operation counted.
            std::lock_guard guard(provider->lock_);
            *ended = true;
            provider->activeTasks_.erase(id);
        });
        {
            std::lock_guard guard(provider->lock_);
            // The task may run to its end before this point. Its erase then found nothing to
            // remove, and adding the entry now would leave a finished task in the table until
            // cancelAll or the cancellable removed it.
            if (!*ended) {
                provider->activeTasks_.emplace(id, task);
            }
        }
        // The entry goes as soon as cancel is called, so activeTaskCount can drop while the body
        // is still on its way out. Erasing an id that is already gone does nothing.
        return AnyCancellable([weak, task, id] {
            task.cancel();
            if (auto owner = weak.lock()) {
                std::lock_guard guard(owner->lock_);
                owner->activeTasks_.erase(id);
            }
        });
    });
}

// Sends at most one value. If the operation throws, or the check after it finds the task
// cancelled, the exception leaves through taskPublisher, which picks failure or plain finish.
template <typename T>
GmailPublisher<T> GmailMessagesProvider::valuePublisher(std::function<T(GmailMessagesProvider&)> operation) {
    return taskPublisher<T>(
        [operation = std::move(operation)](GmailMessagesProvider& provider, const Subscriber<T>& subscriber) {
            auto value = operation(provider);
            // A task cancelled while its last request was answered still ends without a value.
            Platform::Concurrency::checkCancellation();
            subscriber.send(std::move(value));
        });
}

void GmailMessagesProvider::cancelAll() {
    std::unordered_map<Platform::Foundation::UUID, Platform::Concurrency::Task<void>> taken;
    {
        std::lock_guard guard(lock_);
        // Swapping the table out lets cancel run without lock_, which ending tasks also need for
        // their own erase. An operation registered after the swap is not cancelled.
        taken.swap(activeTasks_);
    }
    for (const auto& [id, task] : taken) {
        task.cancel();
    }
}

std::size_t GmailMessagesProvider::activeTaskCount() const {
    std::lock_guard guard(lock_);
    return activeTasks_.size();
}

// MARK: Surface

GmailPublisher<std::int64_t> GmailMessagesProvider::totalMessageCount() {
    return valuePublisher<std::int64_t>([](GmailMessagesProvider& provider) {
        const GmailProfile profile = provider.stateReader_->fetchProfile();
        // Counting messages also opens a new run and clears the previous run's flags. If
        // fetchProfile throws, this line isn't reached and the earlier run state stays.
        provider.beginRun(profile.historyID);
        return profile.messagesTotal;
    });
}

GmailPublisher<bool> GmailMessagesProvider::hasListingWork() {
    // Captures the store and the address rather than the provider, so the check works even after
    // the provider is gone. It is not in the task table: cancelAll doesn't reach it and
    // activeTaskCount doesn't count it.
    return GmailPublisher<bool>::create([storage = storage_, email = accountEmail_](Subscriber<bool> subscriber) {
        const Platform::Concurrency::Task<void> check([storage, email, subscriber] {
            try {
                const auto position = storage->loadHistoryID(email);
                // Uses the same emptiness rule as GmailListingPlan::decide: no stored position or
                // "" gives true, while "123" gives false.
                subscriber.send(!position || position->empty());
                subscriber.send(Completion<std::exception_ptr>::finished());
            } catch (...) {
                subscriber.send(Completion<std::exception_ptr>::failure(std::current_exception()));
            }
        });
        return AnyCancellable([check] { check.cancel(); });
    });
}

Platform::Publishers::AnyPublisher<std::monostate, Platform::Publishers::Never>
GmailMessagesProvider::listingWorkDiscovered() const {
    return listingWorkDiscoveredSubject_.eraseToAnyPublisher();
}

GmailPublisher<std::vector<std::string>> GmailMessagesProvider::fetchMessageList(OnProgress onProgress) {
    if (!onProgress) {
        // Calling an empty std::function throws, so a no-op stands in and runListing can report
        // progress without testing for one.
        onProgress = [](std::int64_t) {};
    }
    return valuePublisher<std::vector<std::string>>(
               [onProgress = std::move(onProgress)](GmailMessagesProvider& provider) {
                   return provider.runListing(onProgress);
               })
        .handleEvents({.receiveCompletion = [category = environment_.scanCategory,
                                             tag = accountTag_](const Completion<std::exception_ptr>& completion) {
            // Cancellation arrives here as a plain finish and is therefore not logged as a failed
            // listing.
            if (completion.isFailure()) {
                Platform::LogKit::logError(category, [tag, reason = gmailFailureReason(completion.error())] {
                    return "📧 Gmail scan [" + tag + "]: listing failed (" + reason + ")";
                });
            }
        }});
}

GmailPublisher<GmailMessageModel> GmailMessagesProvider::fetchFullMessage(std::string id) {
    return valuePublisher<GmailMessageModel>([id = std::move(id)](GmailMessagesProvider& provider) {
        return provider.client_->fetchMessage(id, GmailQuotaPriority::userAction);
    });
}

GmailPublisher<std::monostate> GmailMessagesProvider::markRead(std::string id) {
    return valuePublisher<std::monostate>([id = std::move(id)](GmailMessagesProvider& provider) {
        // The writer goes first: if it throws, the stored row keeps its UNREAD label and the
        // subscriber gets the failure.
        provider.stateWriter_->modifyMessage(id, GmailLabelChange::markRead(), GmailQuotaPriority::userAction);
        (void)provider.storage_->removeLabels({"UNREAD"}, id, provider.accountEmail_);
        return std::monostate{};
    });
}

GmailPublisher<GmailScanProgress> GmailMessagesProvider::fetchMessageDetails(std::vector<std::string> ids) {
    return taskPublisher<GmailScanProgress>(
        [ids = std::move(ids)](GmailMessagesProvider& provider, const Subscriber<GmailScanProgress>& subscriber) {
            provider.fetchDetails(ids, subscriber);
        });
}

GmailPublisher<std::vector<std::string>> GmailMessagesProvider::refreshMessageStates(std::vector<std::string> ids) {
    return taskPublisher<std::vector<std::string>>(
        [ids = std::move(ids)](GmailMessagesProvider& provider,
                               const Subscriber<std::vector<std::string>>& subscriber) {
            provider.refresh(ids, subscriber);
        });
}

// MARK: Run state

void GmailMessagesProvider::beginRun(std::optional<std::string> historyID) {
    // The clock is read before locking, so a replaced now function never runs under runLock_. The
    // fields then change under one lock, and a snapshot can't mix two runs.
    const auto now = environment_.now();
    std::lock_guard guard(runLock_);
    runStartedAt_ = now;
    runHistoryID_ = std::move(historyID);
    runListingAppliedDelta_ = false;
    runLeftMailUnfetched_ = false;
    runMailOwedWasRecorded_ = false;
}

void GmailMessagesProvider::ensureRunStarted() {
    const auto now = environment_.now();
    std::lock_guard guard(runLock_);
    // A run that is already open keeps its start time and flags; beginRun is the call that
    // replaces it.
    if (!runStartedAt_) {
        runStartedAt_ = now;
        runListingAppliedDelta_ = false;
        runLeftMailUnfetched_ = false;
        runMailOwedWasRecorded_ = false;
    }
}

GmailRunState GmailMessagesProvider::runStateSnapshot() const {
    const auto now = environment_.now();
    std::lock_guard guard(runLock_);
    // Before any run has started the current time stands in and is not stored, so two such
    // snapshots can differ in start time.
    return {runStartedAt_.value_or(now), runHistoryID_, runListingAppliedDelta_, runLeftMailUnfetched_,
            runMailOwedWasRecorded_};
}

void GmailMessagesProvider::markListingAppliedDelta() {
    std::lock_guard guard(runLock_);
    runListingAppliedDelta_ = true;
}

void GmailMessagesProvider::markLeftMailUnfetched() {
    std::lock_guard guard(runLock_);
    runLeftMailUnfetched_ = true;
}

void GmailMessagesProvider::markMailOwedWasRecorded() {
    std::lock_guard guard(runLock_);
    runMailOwedWasRecorded_ = true;
}

// MARK: Telemetry

void GmailMessagesProvider::recordFetchTelemetry(const FetchCounters* counters, std::int64_t rateLimitedResponses,
                                                 bool retryBudgetExhausted, double backoffSeconds) {
    auto quota = client_->quotaCounters()->takeCounts();
    // Indexing the map creates a missing entry, so a fetch without rate limiting or an exhausted
    // budget adds none, and its backoffSeconds are not recorded. Otherwise the numbers add up, 2
    // earlier responses and 3 new ones giving 5, and the exhausted flag stays true once set.
    if (rateLimitedResponses > 0 || retryBudgetExhausted) {
        auto& entry = quota[std::string(GmailQuotaOperation(GmailQuotaOperation::messagesGetBatch).rawValue())];
        entry.rateLimitedResponses += rateLimitedResponses;
        entry.backoffSeconds += backoffSeconds;
        entry.retryBudgetExhausted = entry.retryBudgetExhausted || retryBudgetExhausted;
    }
    GmailScanTelemetry fetched;
    // Without counters the cache and fetch figures keep their defaults, while quota, retries and
    // waits are still merged.
    if (counters) {
        const auto counts = counters->counts();
        fetched.cacheHits = counters->alreadyCached();
        fetched.networkFetches = counts.fetched;
        fetched.skippedAfterRetryBudget = counts.retryBudget;
        fetched.droppedUnreadable = counts.dropped;
    }
    fetched.quota = std::move(quota);
    fetched.retries = client_->quotaCounters()->takeRetryCounts();
    fetched.waits = client_->quotaCoordinator()->waitCounters().takeCounts();
    std::lock_guard guard(telemetryLock_);
    lastScanTelemetry_ = lastScanTelemetry_.merging(fetched);
}

GmailScanTelemetry GmailMessagesProvider::drainScanTelemetry() {
    GmailScanTelemetry taken = GmailScanTelemetry::empty();
    {
        std::lock_guard guard(telemetryLock_);
        // The swap leaves an empty total behind, so a second drain doesn't return the same fetches
        // again.
        std::swap(taken, lastScanTelemetry_);
    }
    GmailScanTelemetry counters;
    // Picks up counts that no recordFetchTelemetry call has folded in yet, such as those of
    // requests made outside a detail fetch.
    counters.quota = client_->quotaCounters()->takeCounts();
    counters.retries = client_->quotaCounters()->takeRetryCounts();
    counters.waits = client_->quotaCoordinator()->waitCounters().takeCounts();
    return taken.merging(counters);
}

// MARK: Helpers

std::string GmailMessagesProvider::prefix() const {
    // The failure log in fetchMessageList spells out this same lead, because its handler holds the
    // tag and not the provider. A change of wording has to be made in both places.
    return "📧 Gmail scan [" + accountTag_ + "]: ";
}

void GmailMessagesProvider::info(std::string text) const {
    // The line is built before the call and owned by the closure, so the closure needs neither the
    // provider nor the text argument later.
    Platform::LogKit::logInfo(environment_.scanCategory, [line = prefix() + std::move(text)] { return line; });
}

void GmailMessagesProvider::warning(std::string text) const {
    Platform::LogKit::logWarning(environment_.scanCategory, [line = prefix() + std::move(text)] { return line; });
}

void GmailMessagesProvider::sleepFor(double seconds) const {
    if (environment_.sleepClock) {
        sleep(seconds, *environment_.sleepClock);
    } else {
        sleep(seconds);
    }
}

} // namespace MailboxGateway
