/*
 * Builds the filters of one scan, from given fields or from app names, and tells whether they
 * amount to a plain uninstall of named apps.
 */
#include <CapabilityFront/Cleanup/CleanupTreeFilters.hpp>

namespace CapabilityFront {

using AgentAbilitiesCore::UninstallerFilters;

// Inside the initialisers a repeated name means the parameter, so each move empties the argument
// and not the member.
CleanupTreeFilters::CleanupTreeFilters(std::optional<std::int64_t> createdWithinDays, bool sinceLastScan,
                                       std::vector<CleanupTreeGroup> groups, std::vector<std::string> apps,
                                       std::vector<std::string> files, std::optional<std::string> folder,
                                       UninstallerFilters appFilters,
                                       std::vector<AgentAbilitiesCore::DuplicateFileKind> duplicateKinds,
                                       std::vector<LeftoverKind> leftoverKinds)
    : createdWithinDays(createdWithinDays), sinceLastScan(sinceLastScan), groups(std::move(groups)),
      apps(std::move(apps)), files(std::move(files)), folder(std::move(folder)), appFilters(appFilters),
      duplicateKinds(std::move(duplicateKinds)), leftoverKinds(std::move(leftoverKinds)) {}

CleanupTreeFilters CleanupTreeFilters::namedApps(std::vector<std::string> apps, NamedAppsAction action) {
    CleanupTreeFilters filters;
    filters.apps = std::move(apps);
    filters.namedAppsAction = action;
    return filters;
}

// One shared object, created on the first call and never changed; callers may keep the reference.
const CleanupTreeFilters& CleanupTreeFilters::none() {
    static const CleanupTreeFilters filters;
    return filters;
}

// The action is `uninstall` by default, so it proves nothing alone: without the test for names, a
// default-built set would pass that part too.
bool CleanupTreeFilters::uninstallsNamedApps() const {
    return !apps.empty() && namedAppsAction == NamedAppsAction::uninstall && appFilters == UninstallerFilters::none;
}

} // namespace CapabilityFront
