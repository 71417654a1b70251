/*
 * Keeps passwords in a mutex-guarded map and serves them through the keychain helper interface,
 * without touching a system keychain. Helpers hold no items themselves: those made over the same
 * keychain see the same item wherever account name and service match. Text reads and writes go
 * through their byte counterparts, which refuse an empty service name, turn a missing item into an
 * exception and treat empty data as a removal.
 */
#include <Platform/SignIn/Testing/InMemoryKeychainHelper.hpp>

#include <Platform/Foundation/JSONWriter.hpp>
#include <Platform/SignIn/Keychain/KeychainStoreError.hpp>

namespace Platform::SignIn::Testing {

std::optional<InMemoryKeychain::Item> InMemoryKeychain::item(const std::string& account,
                                                             const std::string& service) const {
    std::lock_guard lock(mutex_);
    const auto found = items_.find({account, service});
    // The item is copied into the result before the lock is released, so the caller's value stays
    // valid if another thread then replaces or removes the entry.
    return found == items_.end() ? std::nullopt : std::optional(found->second);
}

void InMemoryKeychain::setItem(const std::string& account, const std::string& service, Item item) {
    std::lock_guard lock(mutex_);
    items_.insert_or_assign({account, service}, std::move(item));
}

bool InMemoryKeychain::removeItem(const std::string& account, const std::string& service) {
    std::lock_guard lock(mutex_);
    return items_.erase({account, service}) > 0;
}

InMemoryKeychainHelper::InMemoryKeychainHelper(std::shared_ptr<InMemoryKeychain> keychain, std::string accountName,
                                               KeychainAttributes attributes)
    : keychain_(std::move(keychain)), accountName_(std::move(accountName)), attributes_(std::move(attributes)) {}

// The new helper shares this one's keychain but takes the default account name, so it finds only
// items stored under that account.
std::shared_ptr<KeychainHelper> InMemoryKeychainHelper::helperWithAttributes(KeychainAttributes attributes) const {
    return std::make_shared<InMemoryKeychainHelper>(keychain_, defaultKeychainAccountName, std::move(attributes));
}

KeychainQuery InMemoryKeychainHelper::keychainQueryForService(const std::string& service) const {
    KeychainQuery query{{"account", accountName_}, {"service", service}};
    for (const auto& attribute : attributes_) {
        // An access group carries its group name, or an empty string when it has none; other kinds
        // are plain flags set to true.
        if (attribute.kind() == KeychainAttribute::Kind::accessGroup) {
            query[attribute.keyName()] = attribute.groupName().value_or("");
        } else {
            query[attribute.keyName()] = true;
        }
    }
    return query;
}

std::string InMemoryKeychainHelper::passwordForService(const std::string& service) const {
    const auto bytes = passwordDataForService(service);
    std::string text(bytes.begin(), bytes.end());
    // Stored bytes need not be text, so they are checked here, on reading; passwordDataForService
    // still returns the same item unchecked.
    if (!Foundation::isValidUTF8(text)) {
        throw KeychainStoreError(KeychainStoreError::Kind::unexpectedPasswordData, service);
    }
    return text;
}

std::vector<std::uint8_t> InMemoryKeychainHelper::passwordDataForService(const std::string& service) const {
    if (service.empty()) {
        throw KeychainStoreError(KeychainStoreError::Kind::noService);
    }
    auto item = keychain_->item(accountName_, service);
    if (!item) {
        throw KeychainStoreError(KeychainStoreError::Kind::passwordNotFound, service);
    }
    return std::move(item->data);
}

void InMemoryKeychainHelper::removePasswordForService(const std::string& service) {
    if (service.empty()) {
        throw KeychainStoreError(KeychainStoreError::Kind::noService);
    }
    if (!keychain_->removeItem(accountName_, service)) {
        throw KeychainStoreError(KeychainStoreError::Kind::failedToDeletePasswordBecauseItemNotFound, service);
    }
}

void InMemoryKeychainHelper::setPassword(const std::string& password, const std::string& service) {
    // The span only borrows the password's bytes; setPasswordData copies them before it returns.
    // An empty password gives an empty span, so setPassword("", "s") removes the item and a later
    // read of "s" throws passwordNotFound.
    setPasswordData(std::span(reinterpret_cast<const std::uint8_t*>(password.data()), password.size()), service,
                    std::nullopt);
}

void InMemoryKeychainHelper::setPassword(const std::string& password, const std::string& service,
                                         KeychainAccessibility accessibility) {
    setPasswordData(std::span(reinterpret_cast<const std::uint8_t*>(password.data()), password.size()), service,
                    accessibility);
}

void InMemoryKeychainHelper::setPasswordData(std::span<const std::uint8_t> data, const std::string& service,
                                             std::optional<KeychainAccessibility> accessibility) {
    if (service.empty()) {
        throw KeychainStoreError(KeychainStoreError::Kind::noService);
    }
    (void)keychain_->removeItem(accountName_, service);
    // The old item is already gone here, so empty data needs no write. Unlike
    // removePasswordForService, this does not fail when there was nothing to remove.
    if (data.empty()) {
        return;
    }
    keychain_->setItem(accountName_, service, {std::vector<std::uint8_t>(data.begin(), data.end()), accessibility});
}

} // namespace Platform::SignIn::Testing
