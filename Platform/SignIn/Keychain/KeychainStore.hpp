#pragma once

#include <Platform/SignIn/AuthSession.hpp>
#include <Platform/SignIn/Keychain/KeychainHelper.hpp>
#include <Platform/SignIn/Keychain/KeychainStoreError.hpp>

#include <memory>
#include <string>

namespace Platform::SignIn {

/// Keeps one authorization session under an item name, archived as JSON and written only through the helper.
class KeychainStore {
public:
    /// Saved sessions may be read only on this device once it has been unlocked.
    static constexpr KeychainAccessibility accessibility = KeychainAccessibility::afterFirstUnlockThisDeviceOnly;

    /// Retrieved sessions refresh with `environment`.
    KeychainStore(std::string itemName, std::shared_ptr<KeychainHelper> helper, SignInConfiguration environment = {});

    [[nodiscard]] const std::string& itemName() const noexcept { return itemName_; }
    [[nodiscard]] const std::shared_ptr<KeychainHelper>& keychainHelper() const noexcept { return helper_; }

    void saveAuthSession(const AuthSession& session);
    /// Throws the helper's errors (`passwordNotFound` for a missing item) and
    /// `failedToConvertKeychainDataToAuthSession` for bytes that are no session archive.
    [[nodiscard]] AuthSession retrieveAuthSession() const;
    void removeAuthSession();

private:
    std::string itemName_;
    std::shared_ptr<KeychainHelper> helper_;
    SignInConfiguration environment_;
};

} // namespace Platform::SignIn
