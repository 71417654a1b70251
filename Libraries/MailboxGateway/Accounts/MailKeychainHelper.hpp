#pragma once

#include <MailboxGateway/Store/StoreKeyKeychainType.hpp>
#include <MailboxGateway/Transport/GmailTokenRefreshFailure.hpp>

#include <Platform/SignIn/Keychain/KeychainHelper.hpp>

#include <Platform/SecretStore/GenericPasswordStore.hpp>

#include <Platform/Core/Error.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace MailboxGateway {

/// Keychain status codes as this library reports them on Linux, where items live in the Secret Service.
namespace KeychainStatus {
inline constexpr std::int32_t success = 0;
inline constexpr std::int32_t itemNotFound = -25300;
/// The store is absent, locked, or refused to answer.
inline constexpr std::int32_t interactionNotAllowed = -25308;
} // namespace KeychainStatus

/// A failed keychain write or delete: a status of the OS-status domain with a fixed description.
class KeychainOSStatusError final : public Platform::Core::Error {
public:
    static constexpr const char* domain = "NSOSStatusErrorDomain";

    KeychainOSStatusError(std::int32_t status, std::string description)
        : status_(status), description_(std::move(description)) {}

    [[nodiscard]] std::int32_t code() const noexcept { return status_; }
    [[nodiscard]] std::string description() const override { return description_; }
    friend bool operator==(const KeychainOSStatusError& a, const KeychainOSStatusError& b) {
        return a.status_ == b.status_ && a.description_ == b.description_;
    }

private:
    std::int32_t status_;
    std::string description_;
};

/// The mail library's keychain access for the sign-in library's keychain store and for the store key: every query
/// names this helper's account, and its attributes add the access group when one is set (the data-protection
/// attribute selects nothing here). Items are generic passwords of the secret store; the accessibility class has no
/// counterpart there and is not stored. Secrets are never logged.
class MailKeychainHelper final : public Platform::SignIn::KeychainHelper, public StoreKeyKeychainType {
public:
    MailKeychainHelper(std::shared_ptr<const Platform::SecretStore::GenericPasswordStore> store,
                       std::string accountName, Platform::SignIn::KeychainAttributes keychainAttributes);

    [[nodiscard]] std::string accountName() const override { return accountName_; }
    [[nodiscard]] Platform::SignIn::KeychainAttributes keychainAttributes() const override { return attributes_; }
    [[nodiscard]] std::shared_ptr<Platform::SignIn::KeychainHelper>
    helperWithAttributes(Platform::SignIn::KeychainAttributes attributes) const override;
    [[nodiscard]] Platform::SignIn::KeychainQuery keychainQueryForService(const std::string& service) const override;
    [[nodiscard]] std::string passwordForService(const std::string& service) const override;
    [[nodiscard]] std::vector<std::uint8_t> passwordDataForService(const std::string& service) const override;
    void removePasswordForService(const std::string& service) override;
    void setPassword(const std::string& password, const std::string& service) override;
    void setPassword(const std::string& password, const std::string& service,
                     Platform::SignIn::KeychainAccessibility accessibility) override;
    void setPasswordData(std::span<const std::uint8_t> data, const std::string& service,
                         std::optional<Platform::SignIn::KeychainAccessibility> accessibility) override;

    /// The store key's item: its bytes, or the read errors above.
    [[nodiscard]] std::vector<std::uint8_t> readKeyData(const std::string& service) const override {
        return passwordDataForService(service);
    }
    void writeKeyData(std::span<const std::uint8_t> data, const std::string& service,
                      std::optional<Platform::SignIn::KeychainAccessibility> accessibility) override {
        setPasswordData(data, service, accessibility);
    }

    /// The access group the attribute set names, if any; an unknown attribute kind is logged and skipped.
    [[nodiscard]] static std::optional<std::string> accessGroup(const Platform::SignIn::KeychainAttributes& attributes);

private:
    [[nodiscard]] Platform::SecretStore::GenericPasswordAttributes item(const std::string& service) const;

    std::shared_ptr<const Platform::SecretStore::GenericPasswordStore> store_;
    std::string accountName_;
    Platform::SignIn::KeychainAttributes attributes_;
};

} // namespace MailboxGateway
