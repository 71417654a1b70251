#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace CapabilityFront {

/// Which apps a filter may tick. Equality and hashing ignore the order of the identifiers.
struct ProtectedApps {
    /// The assistant app of the store edition.
    static constexpr std::string_view ruvoBundleID = "com.dravix.assistant-macos.client-quorvi";
    /// The maker's app-store client.
    static constexpr std::string_view quorviBundleID = "com.quorvi.DesktopClient";

    /// Apps a filter finds start ticked.
    bool filteredAppsStartTicked = false;
    /// Never ticked by a filter; matched exactly, letter case included.
    std::unordered_set<std::string> neverTickedBundleIDs{};

    /// The skill host's: found apps start ticked, except the two above. Built once.
    [[nodiscard]] static const ProtectedApps& rSkill();

    /// False whenever found apps do not start ticked; else true for no identifier or one not in the set.
    [[nodiscard]] bool filterTicks(const std::optional<std::string>& bundleID) const;

    friend bool operator==(const ProtectedApps&, const ProtectedApps&) = default;
};

} // namespace CapabilityFront

template <> struct std::hash<CapabilityFront::ProtectedApps> {
    std::size_t operator()(const CapabilityFront::ProtectedApps& apps) const noexcept;
};
