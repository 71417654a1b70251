/*
 * Reads the store key from the keychain and generates and saves a new one when there is none of
 * the right length. A missing item or a wrong length leads on to generation, while other read
 * errors end the lookup as transiently unavailable before anything is written. Failures while
 * making or saving a new key answer unavailable instead. Key buffers that are not handed out are
 * wiped.
 */
#include <MailboxGateway/Store/GmailStoreKeyStore.hpp>

#include <MailboxGateway/Accounts/MailKeychainHelper.hpp>
#include <MailboxGateway/Store/ErrorCode.hpp>

#include <Platform/SecretStore/SecretServiceStore.hpp>
#include <Platform/SignIn/Keychain/KeychainStoreError.hpp>

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <climits>

namespace MailboxGateway {

namespace {

bool opensslRandomBytes(std::span<std::uint8_t> bytes) {
    // RAND_bytes takes an int length, so the size is checked before the cast can narrow it; only a
    // result of 1 means the bytes were filled.
    return bytes.size() <= INT_MAX && RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) == 1;
}

std::shared_ptr<StoreKeyKeychainType> makeHelper(const std::optional<std::string>& accessGroup,
                                                 const GmailStoreKeyStoreEnvironment& environment) {
    Platform::SignIn::KeychainAttributes attributes{Platform::SignIn::KeychainAttribute::useDataProtectionKeychain()};
    if (accessGroup) {
        attributes.insert(Platform::SignIn::KeychainAttribute::accessGroup(*accessGroup));
    }
    auto store = environment.secretStore ? environment.secretStore
                                         : std::make_shared<const Platform::SecretStore::SecretServiceStore>();
    return std::make_shared<MailKeychainHelper>(std::move(store), GmailStoreKeyStore::accountName,
                                                std::move(attributes));
}

} // namespace

// The environment is copied, not moved, into the second constructor: argument order is
// unspecified, so a move could empty it before makeHelper reads secretStore.
GmailStoreKeyStore::GmailStoreKeyStore(std::string serviceName, const std::optional<std::string>& keychainAccessGroup,
                                       Environment environment)
    : GmailStoreKeyStore(std::move(serviceName), makeHelper(keychainAccessGroup, environment), environment) {}

GmailStoreKeyStore::GmailStoreKeyStore(std::string serviceName, std::shared_ptr<StoreKeyKeychainType> helper,
                                       Environment environment)
    : serviceName_(std::move(serviceName)), helper_(std::move(helper)), environment_(std::move(environment)) {
    if (!environment_.randomBytes) {
        environment_.randomBytes = opensslRandomBytes;
    }
}

GmailStoreKeyLookup GmailStoreKeyStore::lookUpOrCreateKey() const {
    try {
        auto stored = helper_->readKeyData(serviceName_);
        if (stored.size() == keyLength) {
            return GmailStoreKeyLookup::key(std::move(stored));
        }
        // A 16-byte value, for example, is wiped here, then control leaves the try block and a new
        // key is written under the same service name.
        OPENSSL_cleanse(stored.data(), stored.size());
    } catch (const Platform::SignIn::KeychainStoreError& error) {
        // A missing item falls through to generation; returning for the other kinds keeps a
        // temporary read failure from replacing an existing key.
        if (error.kind() != Platform::SignIn::KeychainStoreError::Kind::passwordNotFound) {
            const auto code = errorCode(std::current_exception());
            warning("📧 Gmail store: the store key cannot be read (" + std::to_string(code) + ")");
            return GmailStoreKeyLookup::transientlyUnavailable();
        }
    } catch (...) {
        const auto code = errorCode(std::current_exception());
        warning("📧 Gmail store: the store key cannot be read (" + std::to_string(code) + ")");
        return GmailStoreKeyLookup::transientlyUnavailable();
    }

    std::vector<std::uint8_t> created(keyLength);
    if (!environment_.randomBytes(created)) {
        OPENSSL_cleanse(created.data(), created.size());
        warning("📧 Gmail store: random key generation failed");
        return GmailStoreKeyLookup::unavailable();
    }
    try {
        helper_->writeKeyData(created, serviceName_,
                              Platform::SignIn::KeychainAccessibility::afterFirstUnlockThisDeviceOnly);
    } catch (...) {
        // A key that could not be saved is dropped, because no later lookup could find it again.
        OPENSSL_cleanse(created.data(), created.size());
        const auto code = errorCode(std::current_exception());
        warning("📧 Gmail store: the store key cannot be saved (" + std::to_string(code) + ")");
        return GmailStoreKeyLookup::unavailable();
    }
    return GmailStoreKeyLookup::key(std::move(created));
}

std::optional<std::vector<std::uint8_t>> GmailStoreKeyStore::loadOrCreateKey() const {
    auto lookup = lookUpOrCreateKey();
    if (auto* bytes = lookup.keyBytes()) {
        // The lookup is a non-const local, so this picks the mutable keyBytes() and the bytes are
        // moved out, leaving no second copy of the key.
        return std::move(*bytes);
    }
    return std::nullopt;
}

void GmailStoreKeyStore::warning(std::string text) const {
    Platform::LogKit::logWarning(environment_.storeCategory, [text = std::move(text)] { return text; });
}

} // namespace MailboxGateway
