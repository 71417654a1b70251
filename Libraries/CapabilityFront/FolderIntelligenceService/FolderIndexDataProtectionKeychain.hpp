#pragma once

#include <Platform/Foundation/Data.hpp>
#include <Platform/SecretStore/GenericPasswordStore.hpp>

#include <memory>
#include <optional>
#include <string>

namespace CapabilityFront {

/// The folder index key item in the secret store: a generic password of account "IndexKey" under `service`, with an
/// access group only when one is given. Nothing here updates or removes the item.
class FolderIndexDataProtectionKeychain {
public:
    static constexpr const char* account = "IndexKey";
    static constexpr const char* label = "Sparrowick folder index key";
    /// The length of every key this system makes and accepts.
    static constexpr std::size_t keyLength = 32;

    /// A null store is the user's Secret Service.
    FolderIndexDataProtectionKeychain(
        std::string service, std::optional<std::string> accessGroup,
        std::shared_ptr<const Platform::SecretStore::GenericPasswordStore> store = nullptr);

    [[nodiscard]] const std::string& service() const { return service_; }
    [[nodiscard]] const std::optional<std::string>& accessGroup() const { return accessGroup_; }

    /// The attributes reading and adding share.
    [[nodiscard]] Platform::SecretStore::GenericPasswordAttributes baseQuery() const;
    /// The stored key, or none when there is no item. Throws `FolderIndexKeyError` when the store cannot answer or the
    /// item holds no bytes, and its `invalidKeyLength` case for an item that does not hold exactly 32: a short or empty
    /// key would leave the index weakly keyed or unencrypted, so such an item is refused rather than used or replaced.
    [[nodiscard]] std::optional<Platform::Foundation::Data> read() const;
    /// Stores `key`; an item stored before stays as it is and counts as success. Throws `FolderIndexKeyError`.
    void add(const Platform::Foundation::Data& key) const;

private:
    std::string service_;
    std::optional<std::string> accessGroup_;
    std::shared_ptr<const Platform::SecretStore::GenericPasswordStore> store_;
};

} // namespace CapabilityFront
