#pragma once

#include <InboxSweepModule/Common/Sources/Logging/EmailCleanupLogCategory.hpp>
#include <InboxSweepModule/Common/Sources/Preferences/EmailCleanupPreferencesType.hpp>

#include <InboxSweepModuleDomain/Accounts/AccountsRegistry.hpp>
#include <InboxSweepModuleDomain/Contracts/MailServiceContracts.hpp>
#include <InboxSweepModuleDomain/Events/EmailCleanupDomainEvent.hpp>

#include <Platform/LogKit/LogCategory.hpp>
#include <Platform/Publishers/AnyPublisher.hpp>
#include <Platform/Publishers/AnyScheduler.hpp>
#include <Platform/Publishers/PassthroughSubject.hpp>

#include <memory>
#include <string_view>

namespace InboxSweepModule {

/// Keeps the registry, the stored active address and the mail library's own list of accounts in step, and
/// announces every change of the active account or of the connected set on the event subject. The library's list
/// is read and cached mail is dropped on `storageScheduler`; everything else happens on `mainScheduler`, and the
/// public operations are called on the main thread. Made with `std::make_shared`: its chains hold it weakly.
class AccountLifecycleOrchestrator final : public std::enable_shared_from_this<AccountLifecycleOrchestrator> {
public:
    using EventSubject = Platform::Publishers::PassthroughSubject<InboxSweepModuleDomain::EmailCleanupDomainEvent>;

    /// The label of the serial queue the builder gives as `storageScheduler`.
    static constexpr std::string_view storageQueueLabel = "com.dravix.emailcleanup.account-storage";
    /// A serial queue labelled `storageQueueLabel`.
    [[nodiscard]] static Platform::Publishers::AnyScheduler makeStorageScheduler();

    AccountLifecycleOrchestrator(std::shared_ptr<InboxSweepModuleDomain::AccountsRegistry> registry,
                                 std::shared_ptr<InboxSweepModuleDomain::MailAccountsProviderType> provider,
                                 std::shared_ptr<EmailCleanupPreferencesType> preferences,
                                 std::shared_ptr<InboxSweepModuleDomain::MailStorageType> storage,
                                 EventSubject eventSubject, Platform::Publishers::AnyScheduler storageScheduler,
                                 Platform::Publishers::AnyScheduler mainScheduler,
                                 Platform::LogKit::LogCategory category = emailCleanupLogCategory());

    /// Reloads the registry from the library's accounts, keeping the stored active address when it is still
    /// connected; the work runs later on the two schedulers.
    void launchReconcile();
    /// Makes a connected account active; an address not connected changes nothing.
    void setActive(std::string_view email);
    /// Unlinks the account in the library, then drops its cached mail and takes it out of the registry before the
    /// value is passed on. An address not connected answers one value at once; an unlink failure changes nothing.
    [[nodiscard]] Platform::Publishers::AnyPublisher<InboxSweepModuleDomain::Unlinked,
                                                     InboxSweepModuleDomain::MailAuthError>
    disconnect(std::string_view email);
    /// Registers the account; no preference, storage or event work.
    InboxSweepModuleDomain::AccountsRegistry::AddResult add(const InboxSweepModuleDomain::EmailAccount& account);

private:
    void reconcile(const std::vector<InboxSweepModuleDomain::EmailAccount>& accounts);
    void finishDisconnect(const InboxSweepModuleDomain::EmailAccount& account);
    void storeActiveEmail();

    std::shared_ptr<InboxSweepModuleDomain::AccountsRegistry> registry_;
    std::shared_ptr<InboxSweepModuleDomain::MailAccountsProviderType> provider_;
    std::shared_ptr<EmailCleanupPreferencesType> preferences_;
    std::shared_ptr<InboxSweepModuleDomain::MailStorageType> storage_;
    Platform::Publishers::AnyScheduler storageScheduler_;
    Platform::Publishers::AnyScheduler mainScheduler_;
    EventSubject eventSubject_;
    Platform::LogKit::LogCategory category_;
};

} // namespace InboxSweepModule
