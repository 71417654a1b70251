/*
 * Writes a browsed level and its breadcrumb as JSON and decides whether the level belongs on a
 * host card.
 */
#include <CapabilityFront/Cleanup/CleanupTreeLevel.hpp>

#include <CapabilityFront/Cleanup/CleanupCategoryRules.hpp>

namespace CapabilityFront {

using Platform::Foundation::Encoder;

void CleanupTreeLevel::Crumb::encode(Encoder& encoder) const {
    auto container = encoder.container();
    container.encode("node_id", id);
    container.encode("title", title);
    container.encode("level", level);
}

bool CleanupTreeLevel::isJunkCleanupCard() const {
    // Below the top, a junk level counts only if its node has an icon key.
    return AgentAbilitiesCore::CleanupTreeCategories::isJunkCleanup(scanned) && (isTop || node.iconKey.has_value());
}

bool CleanupTreeLevel::isHostCard() const {
    // Junk scans are settled here, so the app filters and the uninstall flag matter only for other
    // scans.
    if (AgentAbilitiesCore::CleanupTreeCategories::isJunkCleanup(scanned)) {
        return isJunkCleanupCard();
    }
    return isShownAsHostCard(scanned, appFilters, uninstallsNamedApps);
}

// The flags, filters and scanned categories stay out of the JSON.
void CleanupTreeLevel::encode(Encoder& encoder) const {
    auto container = encoder.container();
    container.encode("kind", std::string_view("cleanup_tree_level"));
    container.encode("scan_id", scanID);
    container.encode("node", node);
    container.encode("breadcrumb", breadcrumb);
}

} // namespace CapabilityFront
