#pragma once

#include <Platform/Foundation/HashCombine.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace CapabilityFront {

/// One installed app as the host lists it.
struct InstalledAppEntry {
    /// As the file browser shows it.
    std::string name;
    std::optional<std::string> bundleID;
    std::string vendor;
    /// The store it came from.
    std::string store;

    friend bool operator==(const InstalledAppEntry&, const InstalledAppEntry&) = default;
};

/// The host's list of installed apps. Blocks; never throws.
class InstalledAppsPort {
public:
    virtual ~InstalledAppsPort() = default;
    /// None when the host cannot read its list.
    virtual std::optional<std::vector<InstalledAppEntry>> installedApps() = 0;
};

/// The host's rule for comparing app names. Blocks; never throws.
class InstalledAppNameRule {
public:
    virtual ~InstalledAppNameRule() = default;
    /// The entries of `apps` that have exactly `name`.
    virtual std::vector<InstalledAppEntry> exactMatches(const std::string& name,
                                                        const std::vector<InstalledAppEntry>& apps) = 0;
    /// The names of `names` that resemble `name`.
    virtual std::vector<std::string> similarNames(const std::string& name, const std::vector<std::string>& names) = 0;
};

} // namespace CapabilityFront

template <> struct std::hash<CapabilityFront::InstalledAppEntry> {
    std::size_t operator()(const CapabilityFront::InstalledAppEntry& entry) const noexcept {
        using Platform::Foundation::hashCombine;
        const std::hash<std::string> text;
        auto seed = hashCombine(0, text(entry.name));
        seed = hashCombine(seed, entry.bundleID ? 1 : 0);
        if (entry.bundleID) {
            seed = hashCombine(seed, text(*entry.bundleID));
        }
        seed = hashCombine(seed, text(entry.vendor));
        return hashCombine(seed, text(entry.store));
    }
};
