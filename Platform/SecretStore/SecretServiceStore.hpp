#pragma once

#include <Platform/SecretStore/GenericPasswordStore.hpp>

namespace Platform::SecretStore {

/// Items in the user's default collection of the Secret Service (the login keyring), over libsecret, under a schema
/// of our own whose attributes are "service", "account" and, only when given, "access_group". A locked collection is
/// unlocked when the service can prompt; a dismissed prompt, an absent service or a bus error is `unavailable`.
class SecretServiceStore final : public GenericPasswordStore {
public:
    /// The schema's name.
    static constexpr const char* schemaName = "com.dravix.Sparrowick.GenericPassword";

    [[nodiscard]] SecretLookup lookup(const GenericPasswordAttributes& attributes) const override;
    /// Looks the item up first and stores only when there is none, under one process-wide lock, since the service's
    /// own store call replaces an existing item.
    [[nodiscard]] AddOutcome add(const GenericPasswordAttributes& attributes, const Foundation::Data& secret,
                                 const std::string& label) const override;
    [[nodiscard]] RemoveOutcome remove(const GenericPasswordAttributes& attributes) const override;
    [[nodiscard]] AddOutcome replace(const GenericPasswordAttributes& attributes, const Foundation::Data& secret,
                                     const std::string& label) const override;
    [[nodiscard]] std::optional<std::vector<std::string>>
    accounts(const std::string& service, const std::optional<std::string>& accessGroup) const override;
};

} // namespace Platform::SecretStore
