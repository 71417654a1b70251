/*
 * Tells which kinds of items the standard selection leaves out, by looking up a junk group or a
 * tree category in one of two fixed tables. Each overload returns a view into its own table, and a
 * key without an entry gives an empty span.
 */
#include <CapabilityFront/Cleanup/CleanupKeptByStandard.hpp>

#include <map>
#include <vector>

namespace CapabilityFront {

using K = CleanupKeptByStandard;

std::span<const CleanupKeptByStandard> keptByStandard(CleanupTreeGroup group) {
    using G = CleanupTreeGroup;
    // Static and const because the returned span points into these vectors; a table local to the
    // call would leave the caller with a dangling view.
    static const std::map<G, std::vector<K>> table{
        {G::languageFiles, {K::languagesInUse}},
        {G::xcodeJunk, {K::availableSimulators, K::archivesDeviceSupportAndModuleCaches}},
        {G::iosBackups, {K::latestBackupPerDevice}},
        {G::documentVersions, {K::firstLatestAnd4hApartVersions}},
        {G::mailAttachments, {K::modifiedAttachments, K::originalsOnMailServer}},
        {G::aiJunkFiles, {K::chatsAndSettings}},
    };
    const auto found = table.find(group);
    return found == table.end() ? std::span<const K>{} : std::span<const K>(found->second);
}

std::span<const CleanupKeptByStandard> keptByStandard(AgentAbilitiesCore::CleanupTreeCategory category) {
    using C = AgentAbilitiesCore::CleanupTreeCategory;
    static const std::map<C, std::vector<K>> table{
        {C::duplicates, {K::oneCopyPerGroup}},
        {C::similarImages, {K::bestShotsPerSet}},
    };
    const auto found = table.find(category);
    return found == table.end() ? std::span<const K>{} : std::span<const K>(found->second);
}

} // namespace CapabilityFront
