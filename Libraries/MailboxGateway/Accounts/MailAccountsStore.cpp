#include <MailboxGateway/Accounts/MailAccountsStore.hpp>

#include <MailboxGateway/Transport/RedactedTag.hpp>

#include <Platform/SignIn/Keychain/KeychainStoreError.hpp>

namespace MailboxGateway {

using Platform::SignIn::KeychainAttribute;
using Platform::SignIn::KeychainStoreError;

MailAccountsStore::MailAccountsStore(std::string serviceName, const std::optional<std::string>& accessGroup,
                                     std::shared_ptr<MailKeychainStoreFactoryType> keychainStoreFactory,
                                     Platform::LogKit::LogCategory category)
    : serviceName_(std::move(serviceName)), keychainStoreFactory_(std::move(keychainStoreFactory)),
      category_(std::move(category)) {
    keychainAttributes_.insert(KeychainAttribute::useDataProtectionKeychain());
    if (accessGroup) {
        keychainAttributes_.insert(KeychainAttribute::accessGroup(*accessGroup));
    }
}

std::shared_ptr<MailAuthSessionStoring> MailAccountsStore::sessionStore(std::string_view email) const {
    return keychainStoreFactory_->makeSessionStore(serviceName_, std::string(email), keychainAttributes_);
}

void MailAccountsStore::save(const Platform::SignIn::AuthSession& session, std::string_view email) {
    sessionStore(email)->saveSession(session);
}

std::optional<Platform::SignIn::AuthSession> MailAccountsStore::authSession(std::string_view email) {
    try {
        return sessionStore(email)->loadSession();
    } catch (const KeychainStoreError& error) {
        std::string reason;
        switch (error.kind()) {
        case KeychainStoreError::Kind::passwordNotFound:
            return std::nullopt;
        case KeychainStoreError::Kind::failedToConvertKeychainDataToAuthSession:
            // The archive itself did not decode.
            reason = "archive could not be read";
            break;
        case KeychainStoreError::Kind::unexpectedPasswordData:
            reason = error.description();
            break;
        default:
            throw;
        }
        Platform::LogKit::logError(category_, [&] {
            return "📧 Gmail auth [" + redactedTag(email) + "]: stored authorization is unusable (" + reason +
                   ") — reconnect required";
        });
        return std::nullopt;
    }
}

void MailAccountsStore::removeAuthSession(std::string_view email) {
    sessionStore(email)->removeSession();
}

std::vector<std::string> MailAccountsStore::accountEmails() {
    return keychainStoreFactory_->accountNames(serviceName_, keychainAttributes_);
}

} // namespace MailboxGateway
