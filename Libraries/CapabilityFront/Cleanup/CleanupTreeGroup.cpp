/*
 * Answers fixed questions about junk groups (title, owning category, user-picked flag, app
 * support) from one constant table, and lists groups and the categories that own them. The four
 * lookups go through one table function that uses the enumerator's numeric value as its index, so
 * table order and enum order have to agree. The lists returned as spans point at static arrays and
 * stay valid for the whole run.
 */
#include <CapabilityFront/Cleanup/CleanupTreeGroup.hpp>

#include <algorithm>

namespace CapabilityFront {

namespace {

using AgentAbilitiesCore::CleanupTreeCategory;
using G = CleanupTreeGroup;

struct GroupFacts {
    std::string_view title;
    CleanupTreeCategory category;
    bool isPickedByTheUser;
    bool takesApps;
};

const GroupFacts& facts(CleanupTreeGroup group) {
    using C = CleanupTreeCategory;
    // Rows are matched by position, not by name: `languageFiles` is the fifth enumerator, value 4,
    // and reads the fifth row. A new enumerator needs its row at the same position, or the groups
    // after it take their neighbour's facts.
    static const std::array<GroupFacts, 16> table{{
        {"User Cache Files", C::systemJunk, false, true},
        {"System Cache Files", C::systemJunk, false, true},
        {"User Log Files", C::systemJunk, false, false},
        {"System Log Files", C::systemJunk, false, false},
        {"Language Files", C::systemJunk, false, true},
        {"Universal Binaries", C::systemJunk, true, false},
        {"Xcode Junk", C::systemJunk, false, false},
        {"iOS Device Backups", C::systemJunk, false, false},
        {"Document Versions", C::systemJunk, false, false},
        {"Broken Login Items", C::systemJunk, false, false},
        {"Broken Preferences", C::systemJunk, false, false},
        {"Deleted Users", C::systemJunk, true, false},
        {"Mail Attachments", C::mailAttachments, false, false},
        {"Trash Bins", C::trashBins, false, false},
        {"AI Junk Files", C::aiClutter, false, true},
        {"Local Models", C::aiClutter, true, false},
    }};
    // Throws `std::out_of_range` for a value cast from outside the 16 rows.
    return table.at(static_cast<std::size_t>(group));
}

} // namespace

std::string_view title(CleanupTreeGroup group) {
    return facts(group).title;
}

CleanupTreeCategory category(CleanupTreeGroup group) {
    return facts(group).category;
}

bool isPickedByTheUser(CleanupTreeGroup group) {
    return facts(group).isPickedByTheUser;
}

bool takesApps(CleanupTreeGroup group) {
    return facts(group).takesApps;
}

namespace CleanupTreeGroups {

std::span<const CleanupTreeGroup> allCases() {
    static constexpr auto list = [] {
        // `G{}` only picks the `rawValues` overload; its value is ignored. The order is that of
        // the pairs listed there.
        std::array<G, rawValues(G{}).size()> groups{};
        std::ranges::transform(rawValues(G{}), groups.begin(), [](const auto& entry) { return entry.first; });
        return groups;
    }();
    return list;
}

std::span<const CleanupTreeGroup> takingApps() {
    // Written by hand, so it has to agree with the `takesApps` column of the table.
    static constexpr std::array list{G::userCaches, G::systemCaches, G::languageFiles, G::aiJunkFiles};
    return list;
}

std::vector<CleanupTreeCategory> categories(std::span<const CleanupTreeGroup> groups) {
    std::vector<CleanupTreeCategory> owners;
    // Walking the junk categories on the outside gives each owner once and in their order: trash
    // bins, user caches and user logs yield two categories, not three. No groups yield an empty
    // list.
    for (const auto junk : AgentAbilitiesCore::CleanupTreeCategories::junkCleanup()) {
        if (std::ranges::any_of(groups, [junk](G group) { return category(group) == junk; })) {
            owners.push_back(junk);
        }
    }
    return owners;
}

} // namespace CleanupTreeGroups

} // namespace CapabilityFront
