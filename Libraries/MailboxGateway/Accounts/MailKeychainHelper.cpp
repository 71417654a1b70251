#include <MailboxGateway/Accounts/MailKeychainHelper.hpp>

#include <Platform/SignIn/Keychain/KeychainStoreError.hpp>

#include <Platform/Foundation/JSONWriter.hpp>

namespace MailboxGateway {

using Platform::SignIn::KeychainAttribute;
using Platform::SignIn::KeychainStoreError;
using Kind = KeychainStoreError::Kind;

MailKeychainHelper::MailKeychainHelper(std::shared_ptr<const Platform::SecretStore::GenericPasswordStore> store,
                                       std::string accountName, Platform::SignIn::KeychainAttributes keychainAttributes)
    : store_(std::move(store)), accountName_(std::move(accountName)), attributes_(std::move(keychainAttributes)) {}

std::shared_ptr<Platform::SignIn::KeychainHelper>
MailKeychainHelper::helperWithAttributes(Platform::SignIn::KeychainAttributes attributes) const {
    return std::make_shared<MailKeychainHelper>(store_, Platform::SignIn::defaultKeychainAccountName,
                                                std::move(attributes));
}

std::optional<std::string> MailKeychainHelper::accessGroup(const Platform::SignIn::KeychainAttributes& attributes) {
    std::optional<std::string> group;
    for (const auto& attribute : attributes) {
        switch (attribute.kind()) {
        case KeychainAttribute::Kind::useDataProtectionKeychain:
            break;
        case KeychainAttribute::Kind::accessGroup:
            group = attribute.groupName();
            break;
        default:
            Platform::LogKit::logError(gmailAuthLogCategory(), [&] {
                return "📧 Gmail auth: skipped an unknown keychain attribute (" + attribute.keyName() + ")";
            });
        }
    }
    return group;
}

Platform::SignIn::KeychainQuery MailKeychainHelper::keychainQueryForService(const std::string& service) const {
    Platform::SignIn::KeychainQuery query{
        {"class", std::string("genericPassword")}, {"account", accountName_}, {"service", service}};
    for (const auto& attribute : attributes_) {
        switch (attribute.kind()) {
        case KeychainAttribute::Kind::useDataProtectionKeychain:
            query[attribute.keyName()] = true;
            break;
        case KeychainAttribute::Kind::accessGroup:
            query[attribute.keyName()] = attribute.groupName().value_or("");
            break;
        default:
            Platform::LogKit::logError(gmailAuthLogCategory(), [&] {
                return "📧 Gmail auth: skipped an unknown keychain attribute (" + attribute.keyName() + ")";
            });
        }
    }
    return query;
}

Platform::SecretStore::GenericPasswordAttributes MailKeychainHelper::item(const std::string& service) const {
    return {service, accountName_, accessGroup(attributes_)};
}

std::vector<std::uint8_t> MailKeychainHelper::passwordDataForService(const std::string& service) const {
    if (service.empty()) {
        throw KeychainStoreError(Kind::noService);
    }
    const auto found = store_->lookup(item(service));
    switch (found.status) {
    case Platform::SecretStore::SecretLookup::Status::notFound:
        throw KeychainStoreError(Kind::passwordNotFound, service);
    case Platform::SecretStore::SecretLookup::Status::unavailable:
        throw KeychainStoreError::unhandledStatus(KeychainStatus::interactionNotAllowed);
    case Platform::SecretStore::SecretLookup::Status::found:
        break;
    }
    if (!found.bytes) {
        throw KeychainStoreError(Kind::unexpectedPasswordData, service);
    }
    return found.bytes->bytes();
}

std::string MailKeychainHelper::passwordForService(const std::string& service) const {
    const auto bytes = passwordDataForService(service);
    std::string text(bytes.begin(), bytes.end());
    if (!Platform::Foundation::isValidUTF8(text)) {
        throw KeychainStoreError(Kind::unexpectedPasswordData, service);
    }
    return text;
}

void MailKeychainHelper::removePasswordForService(const std::string& service) {
    if (service.empty()) {
        throw KeychainStoreError(Kind::noService);
    }
    switch (store_->remove(item(service))) {
    case Platform::SecretStore::RemoveOutcome::removed:
        return;
    case Platform::SecretStore::RemoveOutcome::notFound:
        throw KeychainStoreError(Kind::failedToDeletePasswordBecauseItemNotFound, service);
    case Platform::SecretStore::RemoveOutcome::unavailable:
        break;
    }
    throw KeychainOSStatusError(KeychainStatus::interactionNotAllowed, "Keychain delete failed");
}

void MailKeychainHelper::setPassword(const std::string& password, const std::string& service) {
    setPasswordData(std::span(reinterpret_cast<const std::uint8_t*>(password.data()), password.size()), service,
                    std::nullopt);
}

void MailKeychainHelper::setPassword(const std::string& password, const std::string& service,
                                     Platform::SignIn::KeychainAccessibility accessibility) {
    setPasswordData(std::span(reinterpret_cast<const std::uint8_t*>(password.data()), password.size()), service,
                    accessibility);
}

void MailKeychainHelper::setPasswordData(std::span<const std::uint8_t> data, const std::string& service,
                                         std::optional<Platform::SignIn::KeychainAccessibility>) {
    if (service.empty()) {
        throw KeychainStoreError(Kind::noService);
    }
    try {
        removePasswordForService(service);
    } catch (const KeychainStoreError& error) {
        if (error.kind() != Kind::failedToDeletePasswordBecauseItemNotFound) {
            throw;
        }
    }
    if (data.empty()) {
        return;
    }
    // Replacing, not adding: an item a concurrent writer put in place since the delete gives way too.
    const auto outcome =
        store_->replace(item(service), Platform::Foundation::Data(std::vector(data.begin(), data.end())),
                        service + " (" + accountName_ + ")");
    if (outcome != Platform::SecretStore::AddOutcome::added) {
        throw KeychainOSStatusError(KeychainStatus::interactionNotAllowed, "Keychain add failed");
    }
}

} // namespace MailboxGateway
