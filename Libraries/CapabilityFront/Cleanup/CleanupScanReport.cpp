/*
 * Decides whether a filter points at something the scan left out, and hashes whole reports.
 * `didNotScan` takes the filter as a category, a group, a leftovers group or a plain key, in that
 * order, and the first that fits settles the answer. The evidence comes from the list of what was
 * not scanned, the skipped settings and the names in the scope; where none of them speaks, the
 * part counts as scanned.
 */
#include <CapabilityFront/Cleanup/CleanupScanReport.hpp>

#include <Platform/Foundation/Hasher.hpp>

#include <algorithm>

namespace CapabilityFront {

using AgentAbilitiesCore::CleanupTreeCategory;
using Key = CleanupTreeFilter::Key;
using Platform::Foundation::fromRawValue;
using Platform::Foundation::rawValue;

namespace {

// Reads the list without testing it, so callers must check that it is present.
bool lacks(const std::optional<std::vector<std::string>>& names, std::string_view name) {
    return std::ranges::find(*names, name) == names->end();
}

bool wholeCategoryNotScanned(const std::vector<CleanupNotScanned>& notScanned, CleanupTreeCategory category) {
    // An entry that names a group left out only that part, so it does not make the whole category
    // unscanned.
    return std::ranges::any_of(notScanned,
                               [category](const auto& entry) { return !entry.group && entry.category == category; });
}

/// Present categories that lack `name`; absent categories say nothing was left out.
bool categoriesLack(const CleanupScanScopeValue& scope, std::string_view name) {
    return scope.categories && lacks(scope.categories, name);
}

} // namespace

bool CleanupScanReport::didNotScan(const std::optional<CleanupTreeFilter>& filter, const CleanupScanScopeValue& scope,
                                   const std::vector<CleanupNotScanned>& notScanned,
                                   const std::optional<CleanupSkipped>& skipped) {
    if (!filter) {
        return false;
    }
    if (const auto category = filter->category()) {
        return wholeCategoryNotScanned(notScanned, *category) || categoriesLack(scope, rawValue(*category));
    }
    if (const auto group = filter->group()) {
        const auto owner = CapabilityFront::category(*group);
        // A group is missing when it is listed itself or when its whole category is; another group
        // of the same category being listed does not count.
        if (std::ranges::any_of(notScanned, [&](const auto& entry) {
                return entry.group == *group || (!entry.group && entry.category == owner);
            })) {
            return true;
        }
        // Settings that skipped only part of the group leave it scanned.
        if (skipped && std::ranges::any_of(skipped->scanningSettings,
                                           [&](const auto& entry) { return entry.group == *group && entry.whole; })) {
            return true;
        }
        // Absent groups mean the scope was not narrowed to any, so the answer then rests on the
        // owning category.
        if (scope.groups && lacks(scope.groups, rawValue(*group))) {
            return true;
        }
        return categoriesLack(scope, rawValue(owner));
    }
    if (const auto leftovers = filter->leftoversGroup()) {
        return wholeCategoryNotScanned(notScanned, *leftovers) || categoriesLack(scope, "leftovers");
    }
    // These filters sort apps, so they have nothing to show when the scope lists categories
    // without the uninstaller. For tiles this holds only for the 32-bit apps one.
    switch (filter->key) {
    case Key::unused:
    case Key::suspicious:
    case Key::store:
    case Key::vendor:
    case Key::plugins:
        return categoriesLack(scope, "uninstaller");
    case Key::tile:
        return filter->value == "apps_32bit" && categoriesLack(scope, "uninstaller");
    default:
        return false;
    }
}

} // namespace CapabilityFront

std::size_t
std::hash<CapabilityFront::CleanupScanReport>::operator()(const CapabilityFront::CleanupScanReport& report) const {
    // Takes in the same fields as the defaulted equality. A new field joins the equality by itself
    // but has to be added here by hand, or reports differing only in it will share a hash.
    return Platform::Foundation::BasicHasher<Platform::Foundation::TextEquality::exact>()
        .combine(report.scan)
        .combine(report.tree)
        .combine(report.scope)
        .combine(report.selectionVersion)
        .combine(report.cleanableUntil)
        .combine(report.totals)
        .combine(report.rows)
        .combine(report.filters)
        .combine(report.notScanned)
        .combine(report.skipped)
        .combine(report.confirmAlerts)
        .combine(report.cardNow)
        .combine(report.copyGroupsAllTicked)
        .combine(report.similarSetsAllTicked)
        .combine(report.selectedOutsideFound)
        .combine(report.listed)
        .finalize();
}
