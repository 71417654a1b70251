#pragma once

#include <CapabilityFront/Cleanup/CleanupFailureReason.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeCleanResult.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeGroup.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeNode.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeScan.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeSelection.hpp>

#include <AgentAbilitiesCore/Catalog/CleanupTreeCategory.hpp>
#include <AgentAbilitiesCore/Catalog/UninstallerFilters.hpp>
#include <AgentAbilitiesCore/ResultSchema/AppFacts.hpp>
#include <AgentAbilitiesCore/ResultSchema/Clean.hpp>
#include <AgentAbilitiesCore/ResultSchema/ConfirmationBlock.hpp>
#include <AgentAbilitiesCore/ResultSchema/Scan.hpp>
#include <AgentAbilitiesCore/ResultSchema/TreeNode.hpp>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Cleanup tree records as the versioned result documents' records. Pure functions; the rows of a scan are the
// children of its category nodes, and a node is ticked when its mark is not `deselected`.
namespace CapabilityFront::ResultSchemaMapper {

/// The junk group a junk-cleanup row's icon key names; icon keys are not group raw values.
[[nodiscard]] std::optional<CleanupTreeGroup> junkGroup(std::string_view iconKey);

[[nodiscard]] AgentAbilitiesCore::ResultSchemaV2::TreeNode treeNode(const CleanupTreeNode& node);
/// The module every category belongs to; none when they differ or there are none.
[[nodiscard]] std::optional<AgentAbilitiesCore::ResultSchemaV2::Module>
module(std::span<const AgentAbilitiesCore::CleanupTreeCategory> categories);
[[nodiscard]] std::optional<AgentAbilitiesCore::ResultSchemaV2::AppFilters>
appFilters(const AgentAbilitiesCore::UninstallerFilters& filters, bool namedApps);

/// The groups and found apps a junk scan narrowed by groups is cleaned under, when the selection lies wholly in
/// ticked rows of known groups.
[[nodiscard]] std::optional<AgentAbilitiesCore::ResultSchemaV2::ConfirmationFilter>
confirmationFilter(const CleanupTreeScan& scan);
/// Some ticked row is of the local-models group.
[[nodiscard]] bool selectsLocalModels(const CleanupTreeScan& scan);
[[nodiscard]] std::optional<std::vector<AgentAbilitiesCore::ResultSchemaV2::UninstalledApp>>
uninstalledApps(const CleanupTreeScan& scan, const std::vector<CleanupTreeSelection::Entry>& entries);
[[nodiscard]] std::optional<std::vector<AgentAbilitiesCore::ResultSchemaV2::UpdatedApp>>
updatedApps(const CleanupTreeScan& scan, const std::vector<CleanupTreeSelection::Entry>& entries);
/// What a clean of the scan's selection would do: ticked category nodes with their ticked rows.
[[nodiscard]] AgentAbilitiesCore::ResultSchemaV2::ConfirmationBlock
confirmation(const CleanupTreeScan& scan, const std::string& selectionVersion, const std::vector<std::string>& openApps,
             const std::optional<CleanupTreeSelection>& selection);

/// One entry per kind, kinds in order of first appearance, each name once; none for no reasons.
[[nodiscard]] std::optional<std::vector<AgentAbilitiesCore::ResultSchemaV2::Clean::Reason>>
reasons(const std::vector<CleanupFailureReason>& reasons);
/// The clean document; reasons only for a finished clean with failed nodes.
[[nodiscard]] AgentAbilitiesCore::ResultSchemaV2::Clean
clean(const CleanupTreeCleanResult& result, const std::optional<AgentAbilitiesCore::ResultSchemaV2::Scan::Step>& step);

} // namespace CapabilityFront::ResultSchemaMapper
