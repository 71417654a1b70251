#pragma once

#include <MailboxGateway/MailKeychainServices.hpp>
#include <MailboxGateway/MailboxGatewayFactoryType.hpp>
#include <MailboxGateway/Store/GmailStorageOpenOutcome.hpp>
#include <MailboxGateway/Transport/GmailAPIClient.hpp>
#include <MailboxGateway/Transport/GmailConnectivityWaiter.hpp>
#include <MailboxGateway/Transport/GmailQuotaCoordinator.hpp>
#include <MailboxGateway/Transport/QuotaPolicy.hpp>

#include <Platform/Foundation/Data.hpp>
#include <Platform/Foundation/URL.hpp>
#include <Platform/LogKit/LogCategory.hpp>
#include <Platform/SecretStore/GenericPasswordStore.hpp>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace MailboxGateway {

/// What tests replace: the secret store of both keychain items (the Secret Service unless told), the "gmail.store"
/// category, the mail API's addresses, the network path monitors and the unsubscribe executor's set-up.
struct MailboxGatewayFactoryEnvironment {
    std::shared_ptr<const Platform::SecretStore::GenericPasswordStore> secretStore;
    Platform::LogKit::LogCategory storeCategory = Platform::LogKit::LogCategory("gmail.store");
    GmailEndpoints endpoints;
    NWPathConnectivityWaiter::MonitorMaker monitorMaker;
    GmailUnsubscribeExecutorEnvironment unsubscribe;
};

/// The one object through which the cleanup feature reaches the mail library. Owns the accounts store, the shared
/// message store (or its in-memory fallback "gmail-fallback") and one quota coordinator per exact address. Any
/// thread; the first resolution of the store runs under the lock, so concurrent first callers wait for it.
class MailboxGatewayFactory final : public MailboxGatewayFactoryType {
public:
    using MainAppWindow = GmailAuthorizationProvider::MainAppWindow;
    using Environment = MailboxGatewayFactoryEnvironment;

    /// `databaseURL` absent: no on-disk store, the in-memory fallback. `messagesStorage` given: used as the shared
    /// store, and the factory never opens one of its own.
    MailboxGatewayFactory(std::optional<Platform::Foundation::Data> credentials, MainAppWindow mainAppWindow,
                          const std::optional<QuotaPolicy::Overrides>& policyOverrides,
                          std::optional<Platform::Foundation::URL> databaseURL, MailKeychainServices keychainServices,
                          std::optional<std::string> keychainAccessGroup,
                          std::shared_ptr<GmailMessagesStorageType> messagesStorage = nullptr,
                          Environment environment = {});

    /// Opens the encrypted store at the file URL `at` with the key held in the keychain (made when none is stored);
    /// never throws, failures are the outcome and a warning line. The key's bytes are wiped after the open.
    [[nodiscard]] static GmailStorageOpenOutcome openStorage(const Platform::Foundation::URL& at,
                                                             const MailKeychainServices& keychainServices,
                                                             const std::optional<std::string>& keychainAccessGroup,
                                                             const Environment& environment = {});

    std::shared_ptr<GmailAuthorizationProviderType> makeAuthorizationProvider() override;
    std::shared_ptr<GmailAccountProviderType> makeAccountsProvider() override;
    std::shared_ptr<MailAccountsStoreType> makeAccountsStore() override;
    std::shared_ptr<GmailMessagesStorageType> makeMessagesStorage() override;
    std::shared_ptr<GmailMessagesProviderType> makeMessagesProvider(const GmailAccountModel& account) override;
    std::shared_ptr<GmailBatchExecutorType> makeBatchExecutor(const GmailAccountModel& account) override;
    std::shared_ptr<GmailUnsubscribeExecutorType> makeUnsubscribeExecutor(const std::string& accountEmail) override;

    [[nodiscard]] const QuotaPolicy& policy() const noexcept { return policy_; }
    /// The account's coordinator, made on first use; keyed by the address exactly as given.
    [[nodiscard]] std::shared_ptr<GmailQuotaCoordinator> coordinator(const std::string& email);

private:
    [[nodiscard]] static GmailStorageOpenOutcome open(const std::optional<Platform::Foundation::URL>& at,
                                                      const MailKeychainServices& keychainServices,
                                                      const std::optional<std::string>& keychainAccessGroup,
                                                      const Environment& environment);
    [[nodiscard]] std::shared_ptr<GmailRequestExecutor>
    makeRequestExecutor(const std::string& email, const std::shared_ptr<GmailQuotaCoordinator>& coordinator,
                        std::shared_ptr<const Platform::HTTP::URLSession> session,
                        const GmailRequestLogContext& context, std::shared_ptr<GmailRequestObserving> observer) const;

    const std::optional<Platform::Foundation::Data> credentials_;
    const MainAppWindow mainAppWindow_;
    const QuotaPolicy policy_;
    const std::optional<Platform::Foundation::URL> databaseURL_;
    const MailKeychainServices keychainServices_;
    const std::optional<std::string> keychainAccessGroup_;
    const Environment environment_;
    const std::shared_ptr<MailAccountsStoreType> accountsStore_;

    std::mutex lock_;
    std::map<std::string, std::shared_ptr<GmailQuotaCoordinator>> coordinators_; // guarded by lock_
    bool isStorageResolved_ = false;                                             // guarded by lock_
    std::shared_ptr<GmailMessagesStorageType> messagesStorage_;                  // guarded by lock_
};

} // namespace MailboxGateway
