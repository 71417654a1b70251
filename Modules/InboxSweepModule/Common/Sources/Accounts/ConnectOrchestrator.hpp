#pragma once

#include <InboxSweepModule/Common/Sources/Logging/EmailCleanupLogCategory.hpp>
#include <InboxSweepModule/Common/Sources/NFR/NFRTrackerTypes.hpp>
#include <InboxSweepModule/Common/Sources/Preferences/EmailCleanupPreferencesType.hpp>

#include <InboxSweepModuleDomain/Accounts/AccountsRegistry.hpp>
#include <InboxSweepModuleDomain/Contracts/MailServiceContracts.hpp>
#include <InboxSweepModuleDomain/Events/EmailCleanupDomainEvent.hpp>

#include <Platform/LogKit/LogCategory.hpp>
#include <Platform/Publishers/AnyPublisher.hpp>
#include <Platform/Publishers/AnyScheduler.hpp>
#include <Platform/Publishers/PassthroughSubject.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace InboxSweepModule {

class EmailCleanupAnalyticsTracker;

/// One sign-in of a mail account for the connect flow, turned into an outcome that never fails. On success the
/// account is registered and made active, its address stored, stale cached mail of a newly added account dropped,
/// and the connection announced; analytics and telemetry hear of every result. The registry, preference, analytics
/// and event work runs on the provider's delivery thread; the cache drop on `storageScheduler`. Made with
/// `std::make_shared`: its chain holds it weakly.
class ConnectOrchestrator final : public std::enable_shared_from_this<ConnectOrchestrator> {
public:
    using EventSubject = Platform::Publishers::PassthroughSubject<InboxSweepModuleDomain::EmailCleanupDomainEvent>;

    /// The label of the serial queue each connect flow gets as `storageScheduler`.
    static constexpr std::string_view storageQueueLabel = "com.dravix.emailcleanup.connect-storage";
    /// A new serial queue labelled `storageQueueLabel`.
    [[nodiscard]] static Platform::Publishers::AnyScheduler makeStorageScheduler();

    ConnectOrchestrator(std::shared_ptr<InboxSweepModuleDomain::AccountsRegistry> registry,
                        std::shared_ptr<InboxSweepModuleDomain::MailAccountsProviderType> provider,
                        std::shared_ptr<EmailCleanupPreferencesType> preferences,
                        std::shared_ptr<EmailCleanupAnalyticsTracker> analytics, EventSubject eventSubject,
                        std::shared_ptr<InboxSweepModuleDomain::MailStorageType> storage,
                        Platform::Publishers::AnyScheduler storageScheduler,
                        Platform::LogKit::LogCategory category = emailCleanupLogCategory());

    /// The sign-in telemetry; none at first. Set before `connect`.
    void setNFR(std::shared_ptr<MailAuthorizationNFRTrackerType> nfr) { nfr_ = std::move(nfr); }
    [[nodiscard]] const std::shared_ptr<MailAuthorizationNFRTrackerType>& nfr() const { return nfr_; }

    /// Signs in with `loginHint` as given. One outcome: `connected` (also when this orchestrator is gone by then,
    /// without the bookkeeping), `permissionNeeded` for a refused scope, `cancelled` for every other failure.
    [[nodiscard]] Platform::Publishers::AnyPublisher<InboxSweepModuleDomain::ConnectOutcome,
                                                     Platform::Publishers::Never>
    connect(const std::optional<std::string>& loginHint);

private:
    void accountConnected(const InboxSweepModuleDomain::EmailAccount& account);
    [[nodiscard]] InboxSweepModuleDomain::ConnectOutcome
    signInFailed(const InboxSweepModuleDomain::MailAuthError& error);

    std::shared_ptr<InboxSweepModuleDomain::AccountsRegistry> registry_;
    std::shared_ptr<InboxSweepModuleDomain::MailAccountsProviderType> provider_;
    std::shared_ptr<EmailCleanupPreferencesType> preferences_;
    std::shared_ptr<EmailCleanupAnalyticsTracker> analytics_;
    EventSubject eventSubject_;
    std::shared_ptr<InboxSweepModuleDomain::MailStorageType> storage_;
    Platform::Publishers::AnyScheduler storageScheduler_;
    std::shared_ptr<MailAuthorizationNFRTrackerType> nfr_;
    Platform::LogKit::LogCategory category_;
};

} // namespace InboxSweepModule
