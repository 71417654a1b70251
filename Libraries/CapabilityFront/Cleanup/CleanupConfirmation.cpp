/*
 * Hashes an answer in step with its equality.
 */
#include <CapabilityFront/Cleanup/CleanupConfirmation.hpp>

#include <Platform/Foundation/Hasher.hpp>

std::size_t std::hash<CapabilityFront::CleanupConfirmation>::operator()(
    const CapabilityFront::CleanupConfirmation& confirmation) const noexcept {
    Platform::Foundation::BasicHasher<Platform::Foundation::TextEquality::exact> hasher;
    // The index alone separates the four answers without data; two confirmed answers differ only
    // by their version.
    hasher.combine(confirmation.value().index());
    if (const auto* version = confirmation.confirmedVersion()) {
        hasher.combine(*version);
    }
    return hasher.finalize();
}
