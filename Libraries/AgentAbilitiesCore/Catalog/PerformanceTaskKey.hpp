/*
 * Ties the maintenance tasks to their JSON text and display titles, picks the ones the chat offers
 * and hashes a task by its JSON text. The enum, the pair table, the list of cases and the title
 * switch each spell out the tasks, so a new task needs an entry in all four. `chatTasks` is
 * separate, and a task absent from it is still a valid key.
 */
#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <string_view>
#include <utility>

namespace AgentAbilitiesCore {

/// A maintenance task of the performance category. JSON: its raw value.
enum class PerformanceTaskKey {
    flushDNSCache,
    // The one task that `chatTasks` returns.
    freeUpPurgeableSpace,
    reindexSpotlight,
    repairDiskPermissions,
    speedUpMail,
    freeUpRAM,
    runPeriodicScripts,
    thinLocalSnapshots,
};

// These texts are the external form and are independent of both the enumerator and the title:
// `thinLocalSnapshots` is "thin_local_snapshots" here, while its title speaks of Time Machine.
constexpr auto rawValues(PerformanceTaskKey) {
    return std::to_array<std::pair<PerformanceTaskKey, std::string_view>>({
        {PerformanceTaskKey::flushDNSCache, "flush_dns_cache"},
        {PerformanceTaskKey::freeUpPurgeableSpace, "free_up_purgeable_space"},
        {PerformanceTaskKey::reindexSpotlight, "reindex_spotlight"},
        {PerformanceTaskKey::repairDiskPermissions, "repair_disk_permissions"},
        {PerformanceTaskKey::speedUpMail, "speed_up_mail"},
        {PerformanceTaskKey::freeUpRAM, "free_up_ram"},
        {PerformanceTaskKey::runPeriodicScripts, "run_periodic_scripts"},
        {PerformanceTaskKey::thinLocalSnapshots, "thin_local_snapshots"},
    });
}

/// Every case, in declaration order.
inline constexpr std::array allPerformanceTaskKeys{
    PerformanceTaskKey::flushDNSCache,      PerformanceTaskKey::freeUpPurgeableSpace,
    PerformanceTaskKey::reindexSpotlight,   PerformanceTaskKey::repairDiskPermissions,
    PerformanceTaskKey::speedUpMail,        PerformanceTaskKey::freeUpRAM,
    PerformanceTaskKey::runPeriodicScripts, PerformanceTaskKey::thinLocalSnapshots,
};

/// The display name.
[[nodiscard]] constexpr std::string_view title(PerformanceTaskKey key) {
    switch (key) {
    case PerformanceTaskKey::flushDNSCache:
        return "Flush DNS Cache";
    case PerformanceTaskKey::freeUpPurgeableSpace:
        return "Free Up Purgeable Space";
    case PerformanceTaskKey::reindexSpotlight:
        return "Reindex Spotlight";
    case PerformanceTaskKey::repairDiskPermissions:
        return "Repair Disk Permissions";
    case PerformanceTaskKey::speedUpMail:
        return "Speed Up Mail";
    case PerformanceTaskKey::freeUpRAM:
        return "Free Up RAM";
    case PerformanceTaskKey::runPeriodicScripts:
        return "Run Periodic Scripts";
    case PerformanceTaskKey::thinLocalSnapshots:
        return "Thin Time Machine Snapshot";
    }
    // Gives an empty title for a value outside the enumerators, such as one made by a cast from an
    // integer.
    return {};
}

/// The maintenance tasks the in-app chat offers.
[[nodiscard]] inline std::span<const PerformanceTaskKey> chatTasks() {
    // `static` gives the array a lifetime beyond the call, so the span returned does not dangle.
    static constexpr std::array tasks{PerformanceTaskKey::freeUpPurgeableSpace};
    return tasks;
}

} // namespace AgentAbilitiesCore

template <> struct std::hash<AgentAbilitiesCore::PerformanceTaskKey> {
    std::size_t operator()(AgentAbilitiesCore::PerformanceTaskKey value) const noexcept {
        return std::hash<std::string_view>{}(Platform::Foundation::rawValue(value));
    }
};
