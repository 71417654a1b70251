#pragma once

#include <compare>
#include <optional>
#include <set>
#include <string>

namespace Platform::SignIn {

/// A keychain attribute value the caller's helper adds to its queries.
class KeychainAttribute {
public:
    enum class Kind { useDataProtectionKeychain, accessGroup };

    [[nodiscard]] static KeychainAttribute useDataProtectionKeychain() {
        return KeychainAttribute(Kind::useDataProtectionKeychain, {});
    }
    [[nodiscard]] static KeychainAttribute accessGroup(std::string name) {
        return KeychainAttribute(Kind::accessGroup, std::move(name));
    }

    [[nodiscard]] Kind kind() const noexcept { return kind_; }
    /// The group name of the access-group kind.
    [[nodiscard]] const std::optional<std::string>& groupName() const noexcept { return group_; }
    /// The query key the attribute stands for.
    [[nodiscard]] std::string keyName() const {
        return kind_ == Kind::useDataProtectionKeychain ? "useDataProtectionKeychain" : "accessGroup";
    }

    friend bool operator==(const KeychainAttribute&, const KeychainAttribute&) = default;
    friend auto operator<=>(const KeychainAttribute&, const KeychainAttribute&) = default;

private:
    KeychainAttribute(Kind kind, std::optional<std::string> group) : kind_(kind), group_(std::move(group)) {}

    Kind kind_;
    std::optional<std::string> group_;
};

using KeychainAttributes = std::set<KeychainAttribute>;

/// When a stored item may be read.
enum class KeychainAccessibility {
    whenUnlocked,
    afterFirstUnlock,
    whenUnlockedThisDeviceOnly,
    afterFirstUnlockThisDeviceOnly
};

} // namespace Platform::SignIn
