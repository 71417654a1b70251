/*
 * Decides from a scan's categories whether it appears on a host card, and maps a tree kind to the
 * categories its whole scan covers.
 */
#include <CapabilityFront/Cleanup/CleanupCategoryRules.hpp>

#include <algorithm>
#include <set>

namespace CapabilityFront {

using AgentAbilitiesCore::CleanupTreeCategory;
using AgentAbilitiesCore::CleanupTreeKind;
namespace Categories = AgentAbilitiesCore::CleanupTreeCategories;

bool isShownAsHostCard(std::span<const CleanupTreeCategory> categories,
                       const AgentAbilitiesCore::UninstallerFilters& appFilters, bool uninstallsNamedApps) {
    if (Categories::isJunkCleanup(categories)) {
        return true;
    }
    // ranges::equal needs the same categories in the same number, so the uninstaller together with
    // installers falls through to the last test and is refused there.
    if (std::ranges::equal(categories, Categories::uninstallerOnly())) {
        return appFilters != AgentAbilitiesCore::UninstallerFilters::none || uninstallsNamedApps;
    }
    // all_of is true for an empty range, so without this check an empty list that gets this far
    // would count as a host card.
    if (categories.empty()) {
        return false;
    }
    static const std::set<CleanupTreeCategory> onCards{
        CleanupTreeCategory::appLeftovers, CleanupTreeCategory::installers, CleanupTreeCategory::appUpdates};
    return std::ranges::all_of(categories, [](CleanupTreeCategory category) { return onCards.contains(category); });
}

std::span<const CleanupTreeCategory> wholeScan(CleanupTreeKind kind) {
    switch (kind) {
    case CleanupTreeKind::junk:
        return Categories::junkCleanup();
    case CleanupTreeKind::purgeable:
        return Categories::purgeableSpaceOnly();
    case CleanupTreeKind::applications:
        return Categories::applications();
    case CleanupTreeKind::apps32Bit:
        return Categories::apps32BitOnly();
    case CleanupTreeKind::uninstaller:
        return Categories::uninstallerOnly();
    // Duplicates have no list of their own and share the heap view's module.
    case CleanupTreeKind::duplicates:
    case CleanupTreeKind::heapView:
        return Categories::heapViewModule();
    case CleanupTreeKind::spanView:
        return Categories::spanViewOnly();
    }
    // Reached only by a value that matches no case; the caller then gets an empty span.
    return {};
}

} // namespace CapabilityFront
