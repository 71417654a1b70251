#pragma once

#include <AgentAbilitiesCore/Catalog/CleanupTreeCategory.hpp>
#include <AgentAbilitiesCore/Catalog/CleanupTreeKind.hpp>
#include <AgentAbilitiesCore/Catalog/UninstallerFilters.hpp>

#include <span>

// What the cleanup tree adds to the catalog's category and tree-kind vocabularies.
namespace CapabilityFront {

/// Whether a scan of `categories` is shown on a host card: a junk cleanup always; the uninstaller alone with
/// filters or named apps to uninstall; otherwise only leftovers, installers and app updates.
[[nodiscard]] bool isShownAsHostCard(std::span<const AgentAbilitiesCore::CleanupTreeCategory> categories,
                                     const AgentAbilitiesCore::UninstallerFilters& appFilters,
                                     bool uninstallsNamedApps);

/// The categories a whole scan of a tree of `kind` covers.
[[nodiscard]] std::span<const AgentAbilitiesCore::CleanupTreeCategory>
wholeScan(AgentAbilitiesCore::CleanupTreeKind kind);

} // namespace CapabilityFront
