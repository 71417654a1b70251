/*
 * Gives the cleanup categories their display titles, groups them into fixed lists and tests a
 * scan's categories against two of those groups. The lists are `constexpr` arrays with static
 * storage, so the spans returned stay valid for the whole run and callers own nothing. Both tests
 * read the group functions instead of naming categories, so a change to a group changes its test
 * too.
 */
#include <AgentAbilitiesCore/Catalog/CleanupTreeCategory.hpp>

#include <algorithm>

namespace AgentAbilitiesCore {

using C = CleanupTreeCategory;

std::string_view title(CleanupTreeCategory category) {
    switch (category) {
    case C::systemJunk:
        return "System Junk";
    case C::aiClutter:
        return "AI Clutter";
    case C::mailAttachments:
        return "Mail Attachments";
    case C::trashBins:
        return "Trash Bins";
    case C::appLeftovers:
        return "Leftovers";
    case C::installers:
        return "Installers";
    case C::apps32Bit:
        return "32-bit Apps";
    case C::duplicates:
        return "Duplicates";
    case C::purgeableSpace:
        return "Purgeable Space";
    case C::largeOldFiles:
        return "Large & Old Files";
    case C::downloads:
        return "Downloads";
    case C::similarImages:
        return "Similar Images";
    case C::uninstaller:
        return "Uninstaller";
    case C::appUpdates:
        return "Updater";
    case C::spanView:
        return "Span View";
    }
    // Reached only by a value outside the enumerators; with no `default` label, a compiler can
    // warn when a new category has no title.
    return {};
}

namespace CleanupTreeCategories {

std::span<const C> junkCleanup() {
    static constexpr std::array list{C::systemJunk, C::aiClutter, C::mailAttachments, C::trashBins};
    return list;
}
std::span<const C> applications() {
    static constexpr std::array list{C::appLeftovers, C::installers};
    return list;
}
std::span<const C> apps32BitOnly() {
    static constexpr std::array list{C::apps32Bit};
    return list;
}
std::span<const C> duplicatesOnly() {
    static constexpr std::array list{C::duplicates};
    return list;
}
std::span<const C> purgeableSpaceOnly() {
    static constexpr std::array list{C::purgeableSpace};
    return list;
}
std::span<const C> heapView() {
    static constexpr std::array list{C::largeOldFiles, C::downloads, C::similarImages};
    return list;
}
// Not the same as `heapView`: it adds duplicates and puts downloads last instead of second, which
// matters to a comparison that respects order.
std::span<const C> heapViewModule() {
    static constexpr std::array list{C::largeOldFiles, C::duplicates, C::similarImages, C::downloads};
    return list;
}
std::span<const C> uninstallerOnly() {
    static constexpr std::array list{C::uninstaller};
    return list;
}
std::span<const C> appUpdatesOnly() {
    static constexpr std::array list{C::appUpdates};
    return list;
}
std::span<const C> spanViewOnly() {
    static constexpr std::array list{C::spanView};
    return list;
}

const std::set<C>& tickedOnlyByTheUser() {
    static const std::set<C> set{C::spanView};
    return set;
}

bool isJunkCleanup(std::span<const C> categories) {
    const auto junk = junkCleanup();
    // `all_of` is true for an empty range, hence the separate check. {systemJunk, trashBins}
    // passes and {systemJunk, downloads} fails; order, repeats and absent junk categories make no
    // difference.
    return !categories.empty() && std::ranges::all_of(categories, [junk](C category) {
        return std::ranges::find(junk, category) != junk.end();
    });
}

bool isTickedOnlyByTheUser(std::span<const C> categories) {
    const auto& ticked = tickedOnlyByTheUser();
    // With the present set, {spanView} passes, while {spanView, duplicates} and an empty span
    // fail.
    return !categories.empty() &&
           std::ranges::all_of(categories, [&ticked](C category) { return ticked.contains(category); });
}

} // namespace CleanupTreeCategories

} // namespace AgentAbilitiesCore
