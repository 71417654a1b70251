#include <CapabilityFront/FolderIntelligenceService/FolderIndexDataProtectionKeychain.hpp>

#include <CapabilityFront/FolderIntelligenceService/FolderIndexKeyError.hpp>

#include <Platform/SecretStore/SecretServiceStore.hpp>

namespace CapabilityFront {

using Platform::SecretStore::AddOutcome;
using Platform::SecretStore::SecretLookup;

FolderIndexDataProtectionKeychain::FolderIndexDataProtectionKeychain(
    std::string service, std::optional<std::string> accessGroup,
    std::shared_ptr<const Platform::SecretStore::GenericPasswordStore> store)
    : service_(std::move(service)), accessGroup_(std::move(accessGroup)),
      store_(store ? std::move(store) : std::make_shared<const Platform::SecretStore::SecretServiceStore>()) {}

Platform::SecretStore::GenericPasswordAttributes FolderIndexDataProtectionKeychain::baseQuery() const {
    return {service_, account, accessGroup_};
}

std::optional<Platform::Foundation::Data> FolderIndexDataProtectionKeychain::read() const {
    const SecretLookup lookup = store_->lookup(baseQuery());
    switch (lookup.status) {
    case SecretLookup::Status::found:
        if (!lookup.bytes) {
            break;
        }
        if (lookup.bytes->size() != keyLength) {
            throw FolderIndexKeyError::invalidKeyLength(lookup.bytes->size(), keyLength);
        }
        return lookup.bytes;
    case SecretLookup::Status::notFound:
        return std::nullopt;
    case SecretLookup::Status::unavailable:
        break;
    }
    throw FolderIndexKeyError::keychainUnavailable();
}

void FolderIndexDataProtectionKeychain::add(const Platform::Foundation::Data& key) const {
    switch (store_->add(baseQuery(), key, label)) {
    case AddOutcome::added:
    case AddOutcome::duplicate:
        return;
    case AddOutcome::unavailable:
        break;
    }
    throw FolderIndexKeyError::keychainUnavailable();
}

} // namespace CapabilityFront
