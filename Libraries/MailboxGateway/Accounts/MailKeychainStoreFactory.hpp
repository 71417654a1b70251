#pragma once

#include <MailboxGateway/Accounts/MailKeychainHelper.hpp>

#include <Platform/SignIn/AuthSession.hpp>
#include <Platform/SignIn/Keychain/KeychainAttribute.hpp>

#include <Platform/SecretStore/GenericPasswordStore.hpp>

#include <Platform/Core/Error.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace MailboxGateway {

/// Failures of listing a service's accounts; equality by case and payload.
class MailKeychainStoreError final : public Platform::Core::Error {
public:
    enum class Case { unhandled, unexpectedKeys };

    [[nodiscard]] static MailKeychainStoreError unhandled(std::int32_t status) {
        return MailKeychainStoreError(Case::unhandled, status, {});
    }
    [[nodiscard]] static MailKeychainStoreError unexpectedKeys(std::string service) {
        return MailKeychainStoreError(Case::unexpectedKeys, 0, std::move(service));
    }

    [[nodiscard]] Case kind() const noexcept { return case_; }
    /// The status of `unhandled`.
    [[nodiscard]] std::int32_t status() const noexcept { return status_; }
    /// The listed service of `unexpectedKeys`.
    [[nodiscard]] const std::string& service() const noexcept { return service_; }
    [[nodiscard]] std::string description() const override;
    friend bool operator==(const MailKeychainStoreError& a, const MailKeychainStoreError& b) {
        return a.case_ == b.case_ && a.status_ == b.status_ && a.service_ == b.service_;
    }

private:
    MailKeychainStoreError(Case kind, std::int32_t status, std::string service)
        : case_(kind), status_(status), service_(std::move(service)) {}

    Case case_;
    std::int32_t status_;
    std::string service_;
};

/// One account's stored authorization session.
class MailAuthSessionStoring {
public:
    virtual ~MailAuthSessionStoring() = default;
    virtual void saveSession(const Platform::SignIn::AuthSession& session) = 0;
    [[nodiscard]] virtual Platform::SignIn::AuthSession loadSession() = 0;
    virtual void removeSession() = 0;
};

class MailKeychainStoreFactoryType {
public:
    virtual ~MailKeychainStoreFactoryType() = default;
    /// The sign-in library's keychain store for one account's item of `service`.
    [[nodiscard]] virtual std::shared_ptr<MailAuthSessionStoring>
    makeSessionStore(const std::string& service, const std::string& accountName,
                     const Platform::SignIn::KeychainAttributes& keychainAttributes) = 0;
    /// The account of every item of `service`, in the store's order, repeats kept; empty when there is none.
    /// Throws `MailKeychainStoreError`.
    [[nodiscard]] virtual std::vector<std::string>
    accountNames(const std::string& service, const Platform::SignIn::KeychainAttributes& keychainAttributes) = 0;
};

/// Session stores and listings over one secret store, by default the user's Secret Service collection.
class MailKeychainStoreFactory final : public MailKeychainStoreFactoryType {
public:
    explicit MailKeychainStoreFactory(
        std::shared_ptr<const Platform::SecretStore::GenericPasswordStore> store = nullptr);

    [[nodiscard]] std::shared_ptr<MailAuthSessionStoring>
    makeSessionStore(const std::string& service, const std::string& accountName,
                     const Platform::SignIn::KeychainAttributes& keychainAttributes) override;
    [[nodiscard]] std::vector<std::string>
    accountNames(const std::string& service, const Platform::SignIn::KeychainAttributes& keychainAttributes) override;

    [[nodiscard]] const std::shared_ptr<const Platform::SecretStore::GenericPasswordStore>& store() const noexcept {
        return store_;
    }

private:
    std::shared_ptr<const Platform::SecretStore::GenericPasswordStore> store_;
};

} // namespace MailboxGateway
