/*
 * Decides whether an app found by a filter starts ticked, from one switch and a set of excluded
 * identifiers, and hashes that rule consistently with its equality.
 */
#include <CapabilityFront/Cleanup/ProtectedApps.hpp>

namespace CapabilityFront {

const ProtectedApps& ProtectedApps::rSkill() {
    static const ProtectedApps apps{true, {std::string(ruvoBundleID), std::string(quorviBundleID)}};
    return apps;
}

bool ProtectedApps::filterTicks(const std::optional<std::string>& bundleID) const {
    if (!filteredAppsStartTicked) {
        return false;
    }
    return !bundleID || !neverTickedBundleIDs.contains(*bundleID);
}

} // namespace CapabilityFront

std::size_t
std::hash<CapabilityFront::ProtectedApps>::operator()(const CapabilityFront::ProtectedApps& apps) const noexcept {
    // An order-free sum of the element hashes.
    std::size_t elements = 0;
    // Equal sets may iterate in different orders, so the combination must be commutative; a
    // chained mix would give equal values different hashes.
    for (const auto& id : apps.neverTickedBundleIDs) {
        elements += std::hash<std::string>{}(id)*0x9E3779B97F4A7C15ULL + 1;
    }
    return elements ^ (apps.filteredAppsStartTicked ? 0x85EBCA6BULL : 0x2545F491ULL);
}
