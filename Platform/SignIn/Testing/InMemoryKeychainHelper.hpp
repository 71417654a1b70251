#pragma once

#include <Platform/SignIn/Keychain/KeychainHelper.hpp>

#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace Platform::SignIn::Testing {

/// Items of every helper made over one shared keychain, keyed by account and service.
class InMemoryKeychain {
public:
    struct Item {
        std::vector<std::uint8_t> data;
        std::optional<KeychainAccessibility> accessibility;
    };

    [[nodiscard]] std::optional<Item> item(const std::string& account, const std::string& service) const;
    void setItem(const std::string& account, const std::string& service, Item item);
    /// Whether there was an item to remove.
    bool removeItem(const std::string& account, const std::string& service);

private:
    mutable std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, Item> items_; // guarded by mutex_
};

/// A keychain helper over an in-memory keychain, failing as the interface describes: an empty service with
/// `noService`, a missing item with `passwordNotFound` or, for a delete, `failedToDeletePasswordBecauseItemNotFound`,
/// non-UTF-8 text with `unexpectedPasswordData`. Writing empty bytes removes the item.
class InMemoryKeychainHelper final : public KeychainHelper {
public:
    InMemoryKeychainHelper(std::shared_ptr<InMemoryKeychain> keychain, std::string accountName,
                           KeychainAttributes attributes);

    [[nodiscard]] std::string accountName() const override { return accountName_; }
    [[nodiscard]] KeychainAttributes keychainAttributes() const override { return attributes_; }
    [[nodiscard]] std::shared_ptr<KeychainHelper> helperWithAttributes(KeychainAttributes attributes) const override;
    [[nodiscard]] KeychainQuery keychainQueryForService(const std::string& service) const override;
    [[nodiscard]] std::string passwordForService(const std::string& service) const override;
    [[nodiscard]] std::vector<std::uint8_t> passwordDataForService(const std::string& service) const override;
    void removePasswordForService(const std::string& service) override;
    void setPassword(const std::string& password, const std::string& service) override;
    void setPassword(const std::string& password, const std::string& service,
                     KeychainAccessibility accessibility) override;
    void setPasswordData(std::span<const std::uint8_t> data, const std::string& service,
                         std::optional<KeychainAccessibility> accessibility) override;

    [[nodiscard]] const std::shared_ptr<InMemoryKeychain>& keychain() const noexcept { return keychain_; }

private:
    std::shared_ptr<InMemoryKeychain> keychain_;
    std::string accountName_;
    KeychainAttributes attributes_;
};

} // namespace Platform::SignIn::Testing
