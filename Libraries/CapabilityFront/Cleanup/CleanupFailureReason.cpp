/*
 * Gives uniform access to the names some failure reasons carry, and builds the hash on it.
 */
#include <CapabilityFront/Cleanup/CleanupFailureReason.hpp>

#include <Platform/Foundation/Hasher.hpp>

namespace CapabilityFront {

// The pointer leads into this object's own value, so it must not outlive the reason.
const std::vector<std::string>* CleanupFailureReason::names() const noexcept {
    if (const auto* open = std::get_if<AppsOpen>(&value_)) {
        return &open->names;
    }
    if (const auto* disks = std::get_if<DisksNotConnected>(&value_)) {
        return &disks->names;
    }
    return nullptr;
}

} // namespace CapabilityFront

std::size_t std::hash<CapabilityFront::CleanupFailureReason>::operator()(
    const CapabilityFront::CleanupFailureReason& reason) const {
    Platform::Foundation::BasicHasher<Platform::Foundation::TextEquality::exact> hasher;
    // Keeps appsOpen and disksNotConnected apart when both hold the same names.
    hasher.combine(reason.value().index());
    if (const auto* names = reason.names()) {
        hasher.combine(*names);
    }
    return hasher.finalize();
}
