#pragma once

#include <Platform/SignIn/Keychain/KeychainAttribute.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace MailboxGateway {

/// The keychain access the store key needs.
class StoreKeyKeychainType {
public:
    virtual ~StoreKeyKeychainType() = default;
    /// The item's bytes; throws the keychain errors, `passwordNotFound` for a missing item.
    [[nodiscard]] virtual std::vector<std::uint8_t> readKeyData(const std::string& service) const = 0;
    /// Replaces the item of `service`: deletes any (a missing one is no error), then adds the bytes; a failed add
    /// throws an error carrying the keychain status.
    virtual void writeKeyData(std::span<const std::uint8_t> data, const std::string& service,
                              std::optional<Platform::SignIn::KeychainAccessibility> accessibility) = 0;
};

} // namespace MailboxGateway
