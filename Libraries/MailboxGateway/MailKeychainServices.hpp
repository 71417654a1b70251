#pragma once

#include <Platform/Foundation/HashCombine.hpp>

#include <cstddef>
#include <functional>
#include <string>

namespace MailboxGateway {

/// The library's two keychain service names.
struct MailKeychainServices {
    /// Service of the connected accounts' authorization items.
    std::string authorization;
    /// Service of the store-key item.
    std::string storeKey;

    /// `group` + ".Gmail.oauth-token" and `group` + ".Gmail.store-key".
    [[nodiscard]] static MailKeychainServices fromApplicationKeychainGroup(const std::string& group) {
        return {group + ".Gmail.oauth-token", group + ".Gmail.store-key"};
    }

    friend bool operator==(const MailKeychainServices&, const MailKeychainServices&) = default;
};

} // namespace MailboxGateway

template <> struct std::hash<MailboxGateway::MailKeychainServices> {
    std::size_t operator()(const MailboxGateway::MailKeychainServices& services) const noexcept {
        return Platform::Foundation::hashCombine(std::hash<std::string>{}(services.authorization),
                                                 std::hash<std::string>{}(services.storeKey));
    }
};
