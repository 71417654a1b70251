/*
 * Runs a sign-in through the provider and folds both its value and its error into a
 * `ConnectOutcome`. A success passes through `accountConnected`, which updates the registry,
 * cache, preferences, analytics and events before the outcome reaches the subscriber. A failure
 * passes through `signInFailed`, which reports it and picks the outcome. The telemetry tracker is
 * optional and checked before use, while the analytics tracker is used unchecked and must be
 * given.
 */
#include <InboxSweepModule/Common/Sources/Accounts/ConnectOrchestrator.hpp>

#include <InboxSweepModule/Common/Sources/Analytics/EmailCleanupAnalyticsTracker.hpp>

#include <Platform/Core/Error.hpp>
#include <Platform/Publishers/DispatchQueueScheduler.hpp>
#include <Platform/Publishers/Just.hpp>

#include <exception>
#include <utility>

namespace InboxSweepModule {

using InboxSweepModuleDomain::AccountsRegistry;
using InboxSweepModuleDomain::ConnectOutcome;
using InboxSweepModuleDomain::EmailAccount;
using InboxSweepModuleDomain::EmailCleanupDomainEvent;
using InboxSweepModuleDomain::MailAuthError;

namespace {
constexpr std::string_view sourceLabel = "InboxSweepModule/ConnectOrchestrator";
}

Platform::Publishers::AnyScheduler ConnectOrchestrator::makeStorageScheduler() {
    return Platform::Publishers::DispatchQueueScheduler::serial(std::string(storageQueueLabel));
}

ConnectOrchestrator::ConnectOrchestrator(std::shared_ptr<AccountsRegistry> registry,
                                         std::shared_ptr<InboxSweepModuleDomain::MailAccountsProviderType> provider,
                                         std::shared_ptr<EmailCleanupPreferencesType> preferences,
                                         std::shared_ptr<EmailCleanupAnalyticsTracker> analytics,
                                         EventSubject eventSubject,
                                         std::shared_ptr<InboxSweepModuleDomain::MailStorageType> storage,
                                         Platform::Publishers::AnyScheduler storageScheduler,
                                         Platform::LogKit::LogCategory category)
    : registry_(std::move(registry)), provider_(std::move(provider)), preferences_(std::move(preferences)),
      analytics_(std::move(analytics)), eventSubject_(std::move(eventSubject)), storage_(std::move(storage)),
      storageScheduler_(std::move(storageScheduler)), category_(std::move(category)) {}

Platform::Publishers::AnyPublisher<ConnectOutcome, Platform::Publishers::Never>
ConnectOrchestrator::connect(const std::optional<std::string>& loginHint) {
    // This runs when `connect` is called, not when its publisher is subscribed to, so each call
    // counts as a started sign-in.
    if (nfr_) {
        nfr_->trackSignInStarted();
    }
    const std::weak_ptr<ConnectOrchestrator> weak = weak_from_this();
    return provider_->signIn(loginHint)
        .map([weak](const EmailAccount& account) {
            // The account is signed in whether or not the orchestrator still exists, so only the
            // bookkeeping depends on the lock.
            if (auto self = weak.lock()) {
                if (self->nfr_) {
                    self->nfr_->trackSignInFinished(std::nullopt);
                }
                self->accountConnected(account);
            }
            return ConnectOutcome::connected(account);
        })
        .catchError([weak](const MailAuthError& error) {
            // With the orchestrator gone nothing is reported and the error is not looked at, so
            // even a refused scope comes out as `cancelled`.
            auto self = weak.lock();
            return Platform::Publishers::Just<ConnectOutcome>(self ? self->signInFailed(error)
                                                                   : ConnectOutcome::cancelled());
        });
}

// Registration comes first: `setActive` needs a connected address, and its result is what tells a
// new account from a known one. Signing in again to an account already registered therefore keeps
// its cached mail but still makes it active, stores it and announces it. The event is last, so
// listeners find the registry and preferences up to date.
void ConnectOrchestrator::accountConnected(const EmailAccount& account) {
    if (registry_->add(account) == AccountsRegistry::AddResult::added) {
        // A new connection must not see mail cached under an earlier one of the same address.
        storageScheduler_.schedule([storage = storage_, account, category = category_] {
            // The task owns copies of all it needs, so it runs even after the orchestrator is
            // released. An exception is logged here and does not undo the connection.
            try {
                storage->dropSnapshot(account);
            } catch (...) {
                Platform::LogKit::logError(
                    category,
                    [error = Platform::Core::describe(std::current_exception())] {
                        return "Failed to drop the cache of a reconnecting account: " + error;
                    },
                    0, true, sourceLabel);
            }
        });
    }
    (void)registry_->setActive(account.email());
    preferences_->setActiveAccountEmail(account.email());
    analytics_->trackCompleteConnect(ConnectProvider::gmail, true);
    eventSubject_.send(EmailCleanupDomainEvent::accountConnected(account.email()));
}

// Telemetry gets the error itself, analytics only that the attempt failed. Just
// `insufficientScope` leads to `permissionNeeded`; a network failure, for instance, is given to
// the caller as `cancelled`.
ConnectOutcome ConnectOrchestrator::signInFailed(const MailAuthError& error) {
    if (nfr_) {
        nfr_->trackSignInFinished(error);
    }
    analytics_->trackCompleteConnect(ConnectProvider::gmail, false);
    return error.kind() == MailAuthError::Case::insufficientScope ? ConnectOutcome::permissionNeeded()
                                                                  : ConnectOutcome::cancelled();
}

} // namespace InboxSweepModule
