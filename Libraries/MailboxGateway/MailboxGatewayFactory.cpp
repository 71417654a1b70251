#include <MailboxGateway/MailboxGatewayFactory.hpp>

#include <MailboxGateway/Accounts/MailAccountsStore.hpp>
#include <MailboxGateway/Accounts/MailKeychainStoreFactory.hpp>
#include <MailboxGateway/Executor/GmailWriteTransport.hpp>
#include <MailboxGateway/Store/ErrorCode.hpp>
#include <MailboxGateway/Store/GmailMessagesStorage.hpp>
#include <MailboxGateway/Store/GmailStoreKeyStore.hpp>
#include <MailboxGateway/Sync/GmailMessagesProvider.hpp>
#include <MailboxGateway/Transport/BackoffSchedule.hpp>
#include <MailboxGateway/Transport/GmailQuotaCounters.hpp>
#include <MailboxGateway/Transport/GmailRequestExecutor.hpp>
#include <MailboxGateway/Transport/GmailRetryRules.hpp>
#include <MailboxGateway/Transport/RedactedTag.hpp>

#include <openssl/crypto.h>

namespace MailboxGateway {

namespace {

void storeWarning(const Platform::LogKit::LogCategory& category, std::string text) {
    Platform::LogKit::logWarning(category, [text = std::move(text)] { return text; });
}

/// Wipes the key's bytes when the open is done with them, however it ends.
struct KeyWipe {
    std::vector<std::uint8_t>& key;
    ~KeyWipe() { OPENSSL_cleanse(key.data(), key.size()); }
};

} // namespace

MailboxGatewayFactory::MailboxGatewayFactory(
    std::optional<Platform::Foundation::Data> credentials, MainAppWindow mainAppWindow,
    const std::optional<QuotaPolicy::Overrides>& policyOverrides, std::optional<Platform::Foundation::URL> databaseURL,
    MailKeychainServices keychainServices, std::optional<std::string> keychainAccessGroup,
    std::shared_ptr<GmailMessagesStorageType> messagesStorage, Environment environment)
    : credentials_(std::move(credentials)), mainAppWindow_(std::move(mainAppWindow)), policy_(policyOverrides),
      databaseURL_(std::move(databaseURL)), keychainServices_(std::move(keychainServices)),
      keychainAccessGroup_(std::move(keychainAccessGroup)), environment_(std::move(environment)),
      accountsStore_(
          std::make_shared<MailAccountsStore>(keychainServices_.authorization, keychainAccessGroup_,
                                              std::make_shared<MailKeychainStoreFactory>(environment_.secretStore))),
      isStorageResolved_(messagesStorage != nullptr), messagesStorage_(std::move(messagesStorage)) {}

GmailStorageOpenOutcome MailboxGatewayFactory::openStorage(const Platform::Foundation::URL& at,
                                                           const MailKeychainServices& keychainServices,
                                                           const std::optional<std::string>& keychainAccessGroup,
                                                           const Environment& environment) {
    return open(at, keychainServices, keychainAccessGroup, environment);
}

GmailStorageOpenOutcome MailboxGatewayFactory::open(const std::optional<Platform::Foundation::URL>& at,
                                                    const MailKeychainServices& keychainServices,
                                                    const std::optional<std::string>& keychainAccessGroup,
                                                    const Environment& environment) {
    if (!at) {
        return GmailStorageOpenOutcome::unavailable(GmailStoreOpenFailure::Case::noLocation);
    }
    const auto& category = environment.storeCategory;
    GmailStoreKeyStoreEnvironment keyEnvironment;
    keyEnvironment.secretStore = environment.secretStore;
    keyEnvironment.storeCategory = category;
    const GmailStoreKeyStore keyStore(keychainServices.storeKey, keychainAccessGroup, std::move(keyEnvironment));
    auto lookup = keyStore.lookUpOrCreateKey();
    auto* key = lookup.keyBytes();
    if (!key) {
        if (std::holds_alternative<GmailStoreKeyLookup::TransientlyUnavailable>(lookup.value())) {
            storeWarning(category, "📧 Gmail store: no store key yet (keychain transiently unavailable), the on-disk "
                                   "cache stays closed");
            return GmailStorageOpenOutcome::transientlyUnavailable();
        }
        storeWarning(category, "📧 Gmail store: no store key, the on-disk cache stays closed");
        return GmailStorageOpenOutcome::unavailable(GmailStoreOpenFailure::Case::noKey);
    }
    const KeyWipe wipe{*key};
    try {
        GmailMessagesStorageEnvironment storeEnvironment;
        storeEnvironment.storeCategory = category;
        auto opened = GmailMessagesStorage::open(*at, *key, Platform::Foundation::Date::now, storeEnvironment);
        return GmailStorageOpenOutcome::opened(std::move(opened.storage), opened.wasRebuilt);
    } catch (const GmailMessagesStorage::StoreError& error) {
        if (error.value() == GmailMessagesStorage::StoreError::Case::cipherUnavailable) {
            storeWarning(category, "📧 Gmail store: the linked SQLite lacks the cipher, the cache stays closed");
            return GmailStorageOpenOutcome::unavailable(GmailStoreOpenFailure::Case::cipherUnavailable);
        }
        storeWarning(category, "📧 Gmail store: failed to open on-disk cache (" +
                                   std::to_string(errorCode(std::current_exception())) + ")");
    } catch (...) {
        storeWarning(category, "📧 Gmail store: failed to open on-disk cache (" +
                                   std::to_string(errorCode(std::current_exception())) + ")");
    }
    return GmailStorageOpenOutcome::unavailable(GmailStoreOpenFailure::Case::openFailed);
}

std::shared_ptr<GmailAuthorizationProviderType> MailboxGatewayFactory::makeAuthorizationProvider() {
    return std::make_shared<GmailAuthorizationProvider>(credentials_, accountsStore_, mainAppWindow_);
}

std::shared_ptr<GmailAccountProviderType> MailboxGatewayFactory::makeAccountsProvider() {
    return std::make_shared<GmailAccountProvider>(accountsStore_);
}

std::shared_ptr<MailAccountsStoreType> MailboxGatewayFactory::makeAccountsStore() {
    return accountsStore_;
}

std::shared_ptr<GmailMessagesStorageType> MailboxGatewayFactory::makeMessagesStorage() {
    std::lock_guard lock(lock_);
    if (!isStorageResolved_) {
        isStorageResolved_ = true;
        const auto outcome = open(databaseURL_, keychainServices_, keychainAccessGroup_, environment_);
        if (const auto* opened = outcome.openedValue()) {
            messagesStorage_ = opened->storage;
        }
    }
    if (!messagesStorage_) {
        messagesStorage_ = std::make_shared<GmailMessagesStorage>("gmail-fallback", Platform::Foundation::Date::now);
        storeWarning(environment_.storeCategory, "📧 Gmail store: on-disk cache unavailable, using in-memory fallback");
    }
    return messagesStorage_;
}

std::shared_ptr<GmailQuotaCoordinator> MailboxGatewayFactory::coordinator(const std::string& email) {
    std::lock_guard lock(lock_);
    auto& slot = coordinators_[email];
    if (!slot) {
        slot = GmailQuotaCoordinator::make(policy_.unitsPerSecondBudget());
    }
    return slot;
}

std::shared_ptr<GmailRequestExecutor> MailboxGatewayFactory::makeRequestExecutor(
    const std::string& email, const std::shared_ptr<GmailQuotaCoordinator>& coordinator,
    std::shared_ptr<const Platform::HTTP::URLSession> session, const GmailRequestLogContext& context,
    std::shared_ptr<GmailRequestObserving> observer) const {
    auto connectivity = std::make_shared<NWPathConnectivityWaiter>(
        environment_.monitorMaker ? environment_.monitorMaker : NWPathConnectivityWaiter::defaultMonitorMaker());
    return std::make_shared<GmailRequestExecutor>(
        email, [store = accountsStore_, email] { return GmailAPIClient::tokenSource(*store, email); }, coordinator,
        policy_, GmailRetryRules{policy_, BackoffSchedule(policy_)}, std::move(connectivity), std::move(session),
        context, std::move(observer), redactedTag(email));
}

std::shared_ptr<GmailMessagesProviderType>
MailboxGatewayFactory::makeMessagesProvider(const GmailAccountModel& account) {
    const auto& email = account.userEmail;
    auto quota = coordinator(email);
    auto counters = std::make_shared<GmailQuotaCounters>();
    auto executor = makeRequestExecutor(email, quota, GmailAPIClient::makeURLSession(policy_),
                                        GmailRequestLogContext::scan(), counters);
    GmailAPIClientEnvironment clientEnvironment;
    clientEnvironment.endpoints = environment_.endpoints;
    auto client = std::make_shared<const GmailAPIClient>(email, quota, policy_, std::move(executor), counters,
                                                         redactedTag(email), std::move(clientEnvironment));
    return GmailMessagesProvider::make(email, std::move(client), makeMessagesStorage(), policy_,
                                       BackoffSchedule(policy_));
}

std::shared_ptr<GmailBatchExecutorType> MailboxGatewayFactory::makeBatchExecutor(const GmailAccountModel& account) {
    const auto& email = account.userEmail;
    auto quota = coordinator(email);
    auto timings = std::make_shared<GmailWriteTimingCounters>();
    auto configuration = Platform::HTTP::URLSessionConfiguration::defaultConfiguration();
    configuration.httpMaximumConnectionsPerHost = 6;
    configuration.timeoutIntervalForRequest = policy_.requestTimeout();
    configuration.timeoutIntervalForResource = policy_.resourceTimeout();
    auto executor =
        makeRequestExecutor(email, quota, std::make_shared<Platform::HTTP::URLSession>(std::move(configuration)),
                            GmailRequestLogContext::exec(), timings);
    GmailWriteTransportEnvironment transportEnvironment;
    transportEnvironment.restBaseURL = environment_.endpoints.restBaseURL;
    auto transport = std::make_shared<const GmailWriteTransport>(policy_, std::move(timings), std::move(executor),
                                                                 std::move(transportEnvironment));
    return GmailBatchExecutor::make(email, std::move(transport), std::move(quota), makeMessagesStorage(), policy_,
                                    redactedTag(email));
}

std::shared_ptr<GmailUnsubscribeExecutorType>
MailboxGatewayFactory::makeUnsubscribeExecutor(const std::string& accountEmail) {
    return GmailUnsubscribeExecutor::make(accountEmail, policy_, environment_.unsubscribe);
}

} // namespace MailboxGateway
