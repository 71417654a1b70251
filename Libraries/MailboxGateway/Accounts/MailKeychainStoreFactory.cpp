#include <MailboxGateway/Accounts/MailKeychainStoreFactory.hpp>

#include <Platform/SignIn/Keychain/KeychainStore.hpp>

#include <Platform/SecretStore/SecretServiceStore.hpp>

namespace MailboxGateway {

namespace {

/// The sign-in library's keychain store as one account's session store.
class KeychainSessionStore final : public MailAuthSessionStoring {
public:
    KeychainSessionStore(std::string itemName, std::shared_ptr<Platform::SignIn::KeychainHelper> helper)
        : store_(std::move(itemName), std::move(helper)) {}

    void saveSession(const Platform::SignIn::AuthSession& session) override { store_.saveAuthSession(session); }
    [[nodiscard]] Platform::SignIn::AuthSession loadSession() override { return store_.retrieveAuthSession(); }
    void removeSession() override { store_.removeAuthSession(); }

private:
    Platform::SignIn::KeychainStore store_;
};

} // namespace

std::string MailKeychainStoreError::description() const {
    switch (case_) {
    case Case::unhandled:
        return "Keychain listing failed with status " + std::to_string(status_);
    case Case::unexpectedKeys:
        break;
    }
    return "Keychain listing of " + service_ + " gave an unexpected result";
}

MailKeychainStoreFactory::MailKeychainStoreFactory(
    std::shared_ptr<const Platform::SecretStore::GenericPasswordStore> store)
    : store_(store ? std::move(store) : std::make_shared<Platform::SecretStore::SecretServiceStore>()) {}

std::shared_ptr<MailAuthSessionStoring>
MailKeychainStoreFactory::makeSessionStore(const std::string& service, const std::string& accountName,
                                           const Platform::SignIn::KeychainAttributes& keychainAttributes) {
    return std::make_shared<KeychainSessionStore>(
        service, std::make_shared<MailKeychainHelper>(store_, accountName, keychainAttributes));
}

std::vector<std::string>
MailKeychainStoreFactory::accountNames(const std::string& service,
                                       const Platform::SignIn::KeychainAttributes& keychainAttributes) {
    // Names no account and takes every item of the service, in the group the attributes name.
    auto accounts = store_->accounts(service, MailKeychainHelper::accessGroup(keychainAttributes));
    if (!accounts) {
        throw MailKeychainStoreError::unhandled(KeychainStatus::interactionNotAllowed);
    }
    return std::move(*accounts);
}

} // namespace MailboxGateway
