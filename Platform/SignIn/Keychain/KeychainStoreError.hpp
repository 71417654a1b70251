/*
 * Carries a keychain failure as a kind plus the detail that kind may need, an item name or a
 * numeric status. The public constructor leaves the status at 0, and unhandledStatus is the way to
 * build an error with another one.
 */
#pragma once

#include <Platform/Core/Error.hpp>

#include <cstdint>
#include <string>

namespace Platform::SignIn {

/// The keychain store's failures; the helper raises the same kinds.
class KeychainStoreError final : public Core::Error {
public:
    // A new kind needs a case in description(), or it gets the general sentence at its end.
    enum class Kind {
        noService,
        passwordNotFound,
        unexpectedPasswordData,
        unhandled,
        failedToDeletePassword,
        failedToDeletePasswordBecauseItemNotFound,
        failedToSetPassword,
        failedToConvertAuthSessionToData,
        failedToConvertKeychainDataToAuthSession,
        failedToConvertAuthSessionToResponseText,
        failedToConvertRedirectURL,
    };

    /// `itemName` for the kinds about one item, empty otherwise.
    explicit KeychainStoreError(Kind kind, std::string itemName = {}) : kind_(kind), itemName_(std::move(itemName)) {}
    [[nodiscard]] static KeychainStoreError unhandledStatus(std::int32_t status) {
        KeychainStoreError error(Kind::unhandled);
        error.status_ = status;
        return error;
    }

    [[nodiscard]] Kind kind() const noexcept { return kind_; }
    [[nodiscard]] const std::string& itemName() const noexcept { return itemName_; }
    /// The keychain status of `unhandled`.
    [[nodiscard]] std::int32_t status() const noexcept { return status_; }
    [[nodiscard]] std::string description() const override;

    // Two unhandled errors with statuses 5 and 6 differ, as do two passwordNotFound errors for
    // different items.
    friend bool operator==(const KeychainStoreError& a, const KeychainStoreError& b) {
        return a.kind_ == b.kind_ && a.itemName_ == b.itemName_ && a.status_ == b.status_;
    }

private:
    Kind kind_;
    std::string itemName_;
    std::int32_t status_ = 0;
};

} // namespace Platform::SignIn
