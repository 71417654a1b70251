/*
 * Picks how a category's items leave; `movesToTrash` matters only to 32-bit apps and duplicates,
 * `photosRecentlyDeleted` is not returned here, and a category without a case counts as permanent.
 */
#include <CapabilityFront/Cleanup/CleanupRemoval.hpp>

namespace CapabilityFront {

CleanupRemoval removalOf(AgentAbilitiesCore::CleanupTreeCategory category, bool movesToTrash) {
    using C = AgentAbilitiesCore::CleanupTreeCategory;
    switch (category) {
    case C::purgeableSpace:
        return CleanupRemoval::systemReclaim;
    case C::apps32Bit:
    case C::duplicates:
        return movesToTrash ? CleanupRemoval::trash : CleanupRemoval::permanent;
    default:
        return CleanupRemoval::permanent;
    }
}

} // namespace CapabilityFront
