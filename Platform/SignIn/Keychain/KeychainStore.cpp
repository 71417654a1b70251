/*
 * Saves, loads and removes one session by passing its JSON archive as bytes to the caller's
 * helper, whose errors pass through unchanged.
 */
#include <Platform/SignIn/Keychain/KeychainStore.hpp>

#include <Platform/Foundation/EncodingError.hpp>

namespace Platform::SignIn {

KeychainStore::KeychainStore(std::string itemName, std::shared_ptr<KeychainHelper> helper,
                             SignInConfiguration environment)
    : itemName_(std::move(itemName)), helper_(std::move(helper)), environment_(std::move(environment)) {}

void KeychainStore::saveAuthSession(const AuthSession& session) {
    std::string archive;
    try {
        // Archiving comes before the helper is called, so a session that cannot be encoded leaves
        // the stored item as it was.
        archive = session.archived();
    } catch (const Foundation::EncodingError&) {
        throw KeychainStoreError(KeychainStoreError::Kind::failedToConvertAuthSessionToData);
    }
    // The span views the local archive, so a helper must copy the bytes if it keeps them after the
    // call.
    helper_->setPasswordData(std::span(reinterpret_cast<const std::uint8_t*>(archive.data()), archive.size()),
                             itemName_, accessibility);
}

AuthSession KeychainStore::retrieveAuthSession() const {
    const auto bytes = helper_->passwordDataForService(itemName_);
    // Reads the bytes in place, without requiring a terminating zero.
    auto session = AuthSession::unarchived(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                           environment_);
    if (!session) {
        throw KeychainStoreError(KeychainStoreError::Kind::failedToConvertKeychainDataToAuthSession, itemName_);
    }
    return std::move(*session);
}

void KeychainStore::removeAuthSession() {
    helper_->removePasswordForService(itemName_);
}

} // namespace Platform::SignIn
