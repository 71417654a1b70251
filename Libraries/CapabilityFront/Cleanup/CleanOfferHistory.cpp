/*
 * Sorts a scan into at most one follow-up cleanup and keeps one flag per follow-up under a lock.
 * `record()` sets the flag and `nextOffer()` returns the first follow-up whose flag is still
 * unset.
 */
#include <CapabilityFront/Cleanup/CleanOfferHistory.hpp>

#include <algorithm>

namespace CapabilityFront {

using AgentAbilitiesCore::CleanupTreeCategory;
namespace Categories = AgentAbilitiesCore::CleanupTreeCategories;

std::optional<CleanOfferHistory::Cleanup> CleanOfferHistory::cleanup(std::span<const CleanupTreeCategory> categories,
                                                                     const CleanupTreeFilters& filters) {
    const auto holds = [&](CleanupTreeCategory category) {
        return std::ranges::find(categories, category) != categories.end();
    };
    // The order decides for mixed scans: one holding both installers and duplicates counts as
    // leftovers and installers only, so duplicates can still be offered.
    if (holds(CleanupTreeCategory::appLeftovers) || holds(CleanupTreeCategory::installers)) {
        return Cleanup::leftoversAndInstallers;
    }
    if (holds(CleanupTreeCategory::duplicates)) {
        return Cleanup::duplicates;
    }
    // Needs exactly the uninstaller categories plus an unused-for-months filter; a plain app scan
    // covers no follow-up.
    if (std::ranges::equal(categories, Categories::uninstallerOnly()) && filters.appFilters.unusedForMonths) {
        return Cleanup::unusedApps;
    }
    return std::nullopt;
}

void CleanOfferHistory::record(std::span<const CleanupTreeCategory> categories, const CleanupTreeFilters& filters) {
    const auto kind = cleanup(categories, filters);
    if (!kind) {
        return;
    }
    auto guard = lock_.lock();
    scanned_[static_cast<std::size_t>(*kind)] = true;
}

std::optional<CleanOfferHistory::Cleanup> CleanOfferHistory::nextOffer() {
    auto guard = lock_.lock();
    // With only duplicates scanned this returns leftovers and installers; with all three scanned,
    // nothing.
    for (const auto kind : allCleanups) {
        if (!scanned_[static_cast<std::size_t>(kind)]) {
            return kind;
        }
    }
    return std::nullopt;
}

} // namespace CapabilityFront
