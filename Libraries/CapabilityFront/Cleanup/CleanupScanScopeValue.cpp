/*
 * Turns a scan, or the same parts passed separately, into lists of names that say how it was
 * narrowed. The purgeable tree is settled first, the applications module next and the remaining
 * cases last; each branch returns on its own, so the fields a scope can carry depend on the branch
 * taken. An absent field differs from a present but empty list.
 */
#include <CapabilityFront/Cleanup/CleanupScanScopeValue.hpp>

#include <CapabilityFront/Cleanup/CleanupCategoryRules.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>

#include <algorithm>
#include <set>

namespace CapabilityFront {

using AgentAbilitiesCore::CleanupTreeCategory;
using AgentAbilitiesCore::CleanupTreeKind;
using Platform::Foundation::rawValue;

namespace {

// Without app filters there is no value at all. Once names were asked for, the value is present
// even if `found` is empty; the names as asked stand in only when the scan has no app results.
std::optional<std::vector<std::string>> appsByRule(const CleanupTreeFilters& filters,
                                                   const std::optional<CleanupTreeScan::Apps>& apps) {
    if (filters.apps.empty()) {
        return std::nullopt;
    }
    return apps ? apps->found : filters.apps;
}

} // namespace

CleanupScanScopeValue CleanupScanScopeValue::of(const CleanupTreeScan& scan, CleanupTreeKind tree) {
    return of(scan.scanned, scan.filters, scan.apps, tree);
}

CleanupScanScopeValue CleanupScanScopeValue::of(std::span<const CleanupTreeCategory> scanned,
                                                const CleanupTreeFilters& filters,
                                                const std::optional<CleanupTreeScan::Apps>& apps,
                                                CleanupTreeKind tree) {
    CleanupScanScopeValue scope;
    if (tree == CleanupTreeKind::purgeable) {
        scope.tasks = std::vector<std::string>{"free_up_purgeable_space"};
        return scope;
    }
    // Set before the module branch, since both remaining paths report apps.
    scope.apps = appsByRule(filters, apps);
    if (filters.scansApplicationsModule) {
        auto names = applicationsModuleCategories(scanned);
        // Compares counts only: a full set leaves `categories` absent, while a partial or empty
        // one is stored.
        if (names.size() != AgentAbilitiesCore::SparrowickCapabilityCatalog::applicationsCategories.size()) {
            scope.categories = std::move(names);
        }
        return scope;
    }
    if (!filters.groups.empty()) {
        std::vector<std::string> groups;
        for (const auto group : filters.groups) {
            groups.emplace_back(rawValue(group));
        }
        scope.groups = std::move(groups);
    }
    const auto whole = wholeScan(tree);
    // Comparing as sets ignores order and repeats in `scanned`.
    const bool coversAll = std::set<CleanupTreeCategory>(scanned.begin(), scanned.end()) ==
                           std::set<CleanupTreeCategory>(whole.begin(), whole.end());
    // Categories are listed only when no groups were, so these two never appear together.
    if (!scope.groups && !coversAll) {
        std::vector<std::string> categories;
        for (const auto category : scanned) {
            categories.emplace_back(rawValue(category));
        }
        scope.categories = std::move(categories);
    }
    scope.folder = filters.folder;
    return scope;
}

// Copies the four tolerated filters onto a default value, so a difference in another compared
// filter gives false. A further tolerated filter must be copied here too.
bool CleanupScanScopeValue::saysAll(const CleanupTreeFilters& filters) {
    CleanupTreeFilters kept;
    kept.groups = filters.groups;
    kept.apps = filters.apps;
    kept.folder = filters.folder;
    kept.scansApplicationsModule = filters.scansApplicationsModule;
    return filters == kept;
}

std::vector<std::string>
CleanupScanScopeValue::applicationsModuleCategories(std::span<const CleanupTreeCategory> categories) {
    const auto holds = [categories](CleanupTreeCategory category) {
        return std::ranges::find(categories, category) != categories.end();
    };
    std::vector<std::string> names;
    if (holds(CleanupTreeCategory::uninstaller)) {
        names.emplace_back("uninstaller");
    }
    if (holds(CleanupTreeCategory::appLeftovers) || holds(CleanupTreeCategory::installers)) {
        names.emplace_back("leftovers");
    }
    return names;
}

} // namespace CapabilityFront
