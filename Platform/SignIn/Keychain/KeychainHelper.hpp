#pragma once

#include <Platform/SignIn/Keychain/KeychainAttribute.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace Platform::SignIn {

/// A keychain query: key names to values.
using KeychainQuery = std::map<std::string, std::variant<bool, std::string>>;

/// The account name of a helper made from attributes alone.
inline constexpr const char* defaultKeychainAccountName = "OAuth";

/// The caller's keychain access: the keychain store reads and writes only through it. Reads, deletes and writes
/// throw `KeychainStoreError` (or the caller's own errors, passed through).
class KeychainHelper {
public:
    virtual ~KeychainHelper() = default;

    [[nodiscard]] virtual std::string accountName() const = 0;
    [[nodiscard]] virtual KeychainAttributes keychainAttributes() const = 0;
    /// A helper of the same kind with `attributes` and the account name `defaultKeychainAccountName`.
    [[nodiscard]] virtual std::shared_ptr<KeychainHelper> helperWithAttributes(KeychainAttributes attributes) const = 0;
    /// The query that names the item of `service` for this account.
    [[nodiscard]] virtual KeychainQuery keychainQueryForService(const std::string& service) const = 0;
    [[nodiscard]] virtual std::string passwordForService(const std::string& service) const = 0;
    [[nodiscard]] virtual std::vector<std::uint8_t> passwordDataForService(const std::string& service) const = 0;
    virtual void removePasswordForService(const std::string& service) = 0;
    virtual void setPassword(const std::string& password, const std::string& service) = 0;
    virtual void setPassword(const std::string& password, const std::string& service,
                             KeychainAccessibility accessibility) = 0;
    virtual void setPasswordData(std::span<const std::uint8_t> data, const std::string& service,
                                 std::optional<KeychainAccessibility> accessibility) = 0;
};

} // namespace Platform::SignIn
