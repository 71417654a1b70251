#pragma once

#include <CapabilityFront/Cleanup/CleanupCannotBeSelected.hpp>
#include <CapabilityFront/Cleanup/CleanupNameNotFound.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeFilter.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityFailure.hpp>
#include <AgentAbilitiesCore/Catalog/CleanupEmpty.hpp>
#include <AgentAbilitiesCore/ResultSchema/PermissionNotice.hpp>

#include <Platform/Foundation/Date.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The machine-readable failures of the cleanup capabilities: each an inner failure that decides the code, wrapped
// with a snake_case reason and a map of details. Absent optional details leave their key out; the one null is
// "selection_version".
namespace CapabilityFront::ChatFailure {

using AgentAbilitiesCore::CapabilityFailure;
using AgentAbilitiesCore::CapabilityJSON;

// Code "invalid_input".

/// The filter does not fit the scan's tree: "filter" holds the filter's JSON, "allowed" what the tree takes.
[[nodiscard]] CapabilityFailure filterNotInModule(const CleanupTreeFilter& filter,
                                                  const CleanupTreeFilter::AllowedMap& allowed);
/// An argument is wrong: "field", and "allowed" and "rule" when given.
[[nodiscard]] CapabilityFailure badArgument(const std::string& field,
                                            const std::optional<std::vector<std::string>>& allowed,
                                            const std::optional<std::string>& rule);
/// Two arguments that do not go together.
[[nodiscard]] CapabilityFailure argumentCombination(const std::string& field, const std::string& rule);
/// A selection call that names nothing to act on. Built once.
[[nodiscard]] const CapabilityFailure& nothingNamed();
/// "part" given for a row that is no app or plugin. Built once.
[[nodiscard]] const CapabilityFailure& partWithoutAnApp();
/// A listing with nothing in it, and why; "totals" when given.
[[nodiscard]] CapabilityFailure nothingToShow(AgentAbilitiesCore::CleanupEmpty empty,
                                              const std::optional<CapabilityJSON>& totals);
/// Unticking these rows would leave a duplicate group with no copy.
[[nodiscard]] CapabilityFailure lastCopyOfGroup(const std::vector<std::string>& nodeIDs);
/// Unticking these rows would empty a set the engine keeps whole.
[[nodiscard]] CapabilityFailure emptiesSet(const std::vector<std::string>& nodeIDs);
[[nodiscard]] CapabilityFailure ambiguousName(const std::string& name, const std::vector<std::string>& candidates,
                                              std::optional<std::int64_t> total, const std::string& field);
[[nodiscard]] CapabilityFailure nameNotFound(const std::string& name, const std::vector<std::string>& similar,
                                             std::optional<CleanupNameNotFound> because, const std::string& field);
[[nodiscard]] CapabilityFailure unknownNode(const std::string& nodeID);
/// "rule" only for `partRequired`; "app_node_id" only when given.
[[nodiscard]] CapabilityFailure cannotBeSelected(const std::string& nodeID, CleanupCannotBeSelected because,
                                                 const std::optional<std::string>& appNodeID);
/// "selection_version" is null without a version.
[[nodiscard]] CapabilityFailure selectionChanged(const std::optional<std::string>& version);

// Other codes.

/// Code "scan_not_found", with the scans the host still keeps.
[[nodiscard]] CapabilityFailure scanNotFound(const Platform::Foundation::JSONArray& storedScans);
/// Code "scan_expired"; "cleanable_until" in UTC whole seconds.
[[nodiscard]] CapabilityFailure scanExpired(Platform::Foundation::Date cleanableUntil);
/// Code "permission_required": the notices, and which tool asks for the permission.
[[nodiscard]] CapabilityFailure
permissionRequired(const std::vector<AgentAbilitiesCore::ResultSchemaV2::PermissionNotice>& notices);
[[nodiscard]] CapabilityFailure appNotFound(const std::string& name, const std::vector<std::string>& similar);

/// One app a name could mean.
struct AppCandidate {
    std::string name;
    std::optional<std::string> bundleID;
    bool inTrash = false;
};
[[nodiscard]] CapabilityFailure ambiguousApp(const std::string& name, const std::vector<AppCandidate>& candidates);
/// The app named is this application.
[[nodiscard]] CapabilityFailure ownApp(const std::string& name);
/// The reason text of a folder that is not found.
[[nodiscard]] constexpr std::string_view folderNotFound() {
    return "folder_not_found";
}
[[nodiscard]] CapabilityFailure folderNotFound(const std::string& folder,
                                               const Platform::Foundation::JSONArray& candidates, std::int64_t total);
/// A folder failure whose reason is `reason`.
[[nodiscard]] CapabilityFailure folder(const std::string& reason, const std::string& folder);
/// Folders cannot be searched by name here. Built once.
[[nodiscard]] const CapabilityFailure& nameSearchUnavailable();
[[nodiscard]] CapabilityFailure spotlightOff(const std::string& need);
/// Built once.
[[nodiscard]] const CapabilityFailure& standardSelectsEveryCopy();
/// The engine part asked for is not offered by the host: "module_missing", with no details. Built once.
[[nodiscard]] const CapabilityFailure& moduleMissing();

} // namespace CapabilityFront::ChatFailure
