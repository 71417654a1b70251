/*
 * Carries account changes through the registry, the stored active address, the mail cache and the
 * event subject, in that dependency order. Reading the provider's accounts and dropping a snapshot
 * go to `storageScheduler_`, while the registry is reloaded and accounts are removed from it on
 * `mainScheduler_`. Reconciling, switching and disconnecting each change the registry first, then
 * call `storeActiveEmail`, then send events, so a listener that reads back finds the new state.
 * `add` stops at the registry and leaves the remaining steps to its caller.
 */
#include <InboxSweepModule/Common/Sources/Accounts/AccountLifecycleOrchestrator.hpp>

#include <InboxSweepModuleDomain/Mail/MailText.hpp>

#include <Platform/Core/Error.hpp>
#include <Platform/Publishers/DispatchQueueScheduler.hpp>
#include <Platform/Publishers/Just.hpp>

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

namespace InboxSweepModule {

using InboxSweepModuleDomain::AccountsRegistry;
using InboxSweepModuleDomain::EmailAccount;
using InboxSweepModuleDomain::EmailCleanupDomainEvent;
using InboxSweepModuleDomain::MailAuthError;
using InboxSweepModuleDomain::Unlinked;

namespace {
constexpr std::string_view sourceLabel = "InboxSweepModule/AccountLifecycleOrchestrator";
}

Platform::Publishers::AnyScheduler AccountLifecycleOrchestrator::makeStorageScheduler() {
    return Platform::Publishers::DispatchQueueScheduler::serial(std::string(storageQueueLabel));
}

AccountLifecycleOrchestrator::AccountLifecycleOrchestrator(
    std::shared_ptr<AccountsRegistry> registry,
    std::shared_ptr<InboxSweepModuleDomain::MailAccountsProviderType> provider,
    std::shared_ptr<EmailCleanupPreferencesType> preferences,
    std::shared_ptr<InboxSweepModuleDomain::MailStorageType> storage, EventSubject eventSubject,
    Platform::Publishers::AnyScheduler storageScheduler, Platform::Publishers::AnyScheduler mainScheduler,
    Platform::LogKit::LogCategory category)
    : registry_(std::move(registry)), provider_(std::move(provider)), preferences_(std::move(preferences)),
      storage_(std::move(storage)), storageScheduler_(std::move(storageScheduler)),
      mainScheduler_(std::move(mainScheduler)), eventSubject_(std::move(eventSubject)), category_(std::move(category)) {
}

// Hops twice: the provider is read on the storage queue, then the result goes to the main
// scheduler. The first task holds the orchestrator weakly and does nothing if it has gone; the
// second holds it strongly, so a list already read is still applied.
void AccountLifecycleOrchestrator::launchReconcile() {
    storageScheduler_.schedule([weak = weak_from_this()] {
        auto self = weak.lock();
        if (!self) {
            return;
        }
        auto accounts = self->provider_->connectedAccounts();
        self->mainScheduler_.schedule([self, accounts = std::move(accounts)] { self->reconcile(accounts); });
    });
}

// The address is written back after loading because the registry may have settled on another
// account than the stored one. The event goes out even when the active account is the same as
// before; with no active account none is sent.
void AccountLifecycleOrchestrator::reconcile(const std::vector<EmailAccount>& accounts) {
    registry_->load(accounts, preferences_->activeAccountEmail());
    storeActiveEmail();
    if (const auto active = registry_->active()) {
        eventSubject_.send(EmailCleanupDomainEvent::activeAccountChanged(active->email()));
    }
}

void AccountLifecycleOrchestrator::setActive(std::string_view email) {
    if (!registry_->setActive(email)) {
        return;
    }
    storeActiveEmail();
    eventSubject_.send(EmailCleanupDomainEvent::activeAccountChanged(InboxSweepModuleDomain::lowercasedAddress(email)));
}

Platform::Publishers::AnyPublisher<Unlinked, MailAuthError>
AccountLifecycleOrchestrator::disconnect(std::string_view email) {
    // The comparison below is exact, so it finds an account only if its `email()` is already in
    // the form `lowercasedAddress` gives.
    const std::string address = InboxSweepModuleDomain::lowercasedAddress(email);
    const auto accounts = registry_->connectedAccounts();
    const auto found =
        std::ranges::find_if(accounts, [&](const EmailAccount& account) { return account.email() == address; });
    if (found == accounts.end()) {
        return Platform::Publishers::Just<Unlinked, MailAuthError>(Unlinked{});
    }
    // `receive` stands before `handleEvents` so that `finishDisconnect` touches the registry on
    // the main scheduler, ahead of the subscriber getting the value. The account is captured by
    // copy because the `accounts` list ends with this call. If the orchestrator has gone, the
    // value still passes but the follow-up work is left out.
    return provider_->unlink(*found)
        .receive(mainScheduler_)
        .handleEvents({.receiveOutput = [weak = weak_from_this(), account = *found](const Unlinked&) {
            if (auto self = weak.lock()) {
                self->finishDisconnect(account);
            }
        }});
}

void AccountLifecycleOrchestrator::finishDisconnect(const EmailAccount& account) {
    // The task holds its own storage, so the cache goes even when the orchestrator is gone by then.
    storageScheduler_.schedule([storage = storage_, account, category = category_] {
        // A failed drop ends in the log; removal from the registry neither waits for it nor
        // depends on it.
        try {
            storage->dropSnapshot(account);
        } catch (...) {
            Platform::LogKit::logError(
                category,
                [error = Platform::Core::describe(std::current_exception())] {
                    return "Disconnected the account but failed to drop its cached mail data: " + error;
                },
                0, true, sourceLabel);
        }
    });
    // Read before `remove`, since afterwards the registry can no longer tell whether the removed
    // account was the active one.
    const auto activeBefore = registry_->active();
    const bool wasActive = activeBefore && activeBefore->email() == account.email();
    registry_->remove(account.email());
    storeActiveEmail();
    eventSubject_.send(EmailCleanupDomainEvent::accountDisconnected(account.email()));
    // A second event follows only if the active account was removed and another took its place.
    // Removing an inactive account, or the last one, sends just `accountDisconnected`.
    if (wasActive) {
        if (const auto active = registry_->active()) {
            eventSubject_.send(EmailCleanupDomainEvent::activeAccountChanged(active->email()));
        }
    }
}

AccountsRegistry::AddResult AccountLifecycleOrchestrator::add(const EmailAccount& account) {
    return registry_->add(account);
}

// Copies the registry's choice to the preferences; without an active account it stores `nullopt`,
// so no address of a removed account stays behind.
void AccountLifecycleOrchestrator::storeActiveEmail() {
    const auto active = registry_->active();
    preferences_->setActiveAccountEmail(active ? std::optional<std::string>(active->email()) : std::nullopt);
}

} // namespace InboxSweepModule
