#pragma once

#include <MailboxGateway/Store/StoreKeyKeychainType.hpp>

#include <Platform/LogKit/LogCategory.hpp>
#include <Platform/SecretStore/GenericPasswordStore.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace MailboxGateway {

/// One lookup of the store key.
class GmailStoreKeyLookup {
public:
    /// The 32-byte key, found or newly made and saved.
    struct Key {
        std::vector<std::uint8_t> bytes;
        friend bool operator==(const Key&, const Key&) = default;
    };
    /// The keychain could not be read just now; nothing was generated or written.
    struct TransientlyUnavailable {
        friend bool operator==(const TransientlyUnavailable&, const TransientlyUnavailable&) = default;
    };
    /// No key can be had: generating or saving a new one failed.
    struct Unavailable {
        friend bool operator==(const Unavailable&, const Unavailable&) = default;
    };

    [[nodiscard]] static GmailStoreKeyLookup key(std::vector<std::uint8_t> bytes) { return {Key{std::move(bytes)}}; }
    [[nodiscard]] static GmailStoreKeyLookup transientlyUnavailable() { return {TransientlyUnavailable{}}; }
    [[nodiscard]] static GmailStoreKeyLookup unavailable() { return {Unavailable{}}; }

    [[nodiscard]] const std::variant<Key, TransientlyUnavailable, Unavailable>& value() const { return value_; }
    /// The key's bytes, when there is one.
    [[nodiscard]] const std::vector<std::uint8_t>* keyBytes() const {
        const auto* found = std::get_if<Key>(&value_);
        return found ? &found->bytes : nullptr;
    }
    [[nodiscard]] std::vector<std::uint8_t>* keyBytes() {
        auto* found = std::get_if<Key>(&value_);
        return found ? &found->bytes : nullptr;
    }

    friend bool operator==(const GmailStoreKeyLookup&, const GmailStoreKeyLookup&) = default;

private:
    GmailStoreKeyLookup(std::variant<Key, TransientlyUnavailable, Unavailable> value) : value_(std::move(value)) {}
    std::variant<Key, TransientlyUnavailable, Unavailable> value_;
};

/// What tests replace: the secret store (the Secret Service unless told), the random source and the category.
struct GmailStoreKeyStoreEnvironment {
    std::shared_ptr<const Platform::SecretStore::GenericPasswordStore> secretStore;
    /// Fills the span with secure random bytes; false on failure. OpenSSL's generator unless told.
    std::function<bool(std::span<std::uint8_t>)> randomBytes;
    Platform::LogKit::LogCategory storeCategory = Platform::LogKit::LogCategory("gmail.store");
};

/// Finds the store key in the keychain, account "StoreKey", or makes and saves one. Keeps nothing between calls;
/// each lookup blocks on the keychain on the caller's thread. The key is never logged.
class GmailStoreKeyStore final {
public:
    static constexpr std::size_t keyLength = 32;
    static constexpr const char* accountName = "StoreKey";
    using Environment = GmailStoreKeyStoreEnvironment;

    GmailStoreKeyStore(std::string serviceName, const std::optional<std::string>& keychainAccessGroup,
                       Environment environment = {});
    /// Over any keychain access; for tests.
    GmailStoreKeyStore(std::string serviceName, std::shared_ptr<StoreKeyKeychainType> helper,
                       Environment environment = {});

    /// Never throws. A read error other than a missing item never leads to a new key, so a key that exists but
    /// cannot be read now is never overwritten; a stored value of another length than 32 is replaced.
    [[nodiscard]] GmailStoreKeyLookup lookUpOrCreateKey() const;
    /// The key, or none in both failure states.
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> loadOrCreateKey() const;

    [[nodiscard]] const std::string& serviceName() const noexcept { return serviceName_; }

private:
    void warning(std::string text) const;

    std::string serviceName_;
    std::shared_ptr<StoreKeyKeychainType> helper_;
    Environment environment_;
};

} // namespace MailboxGateway
