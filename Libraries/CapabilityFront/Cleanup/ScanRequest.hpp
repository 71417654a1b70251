#pragma once

#include <CapabilityFront/Cleanup/CleanupTreeFilters.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeItems.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityFailure.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilityID.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilityInvocation.hpp>
#include <AgentAbilitiesCore/Catalog/CleanupTreeCategory.hpp>

#include <expected>
#include <span>
#include <string_view>
#include <vector>

namespace CapabilityFront {

/// What one skill-host scan call asks the engine for.
struct ScanRequest {
    /// Never empty; in the handler's order.
    std::vector<AgentAbilitiesCore::CleanupTreeCategory> categories{};
    CleanupTreeItems items = CleanupTreeItems::all;
    CleanupTreeFilters filters{};

    friend bool operator==(const ScanRequest&, const ScanRequest&) = default;
};

/// Reasons of the scan tools' refusals that no tool text words.
namespace ScanRequestReasons {
inline constexpr std::string_view noItem = "must hold at least 1 item";
inline constexpr std::string_view noName = "must hold at least 1 name";
inline constexpr std::string_view noFolder = "must name a folder";
inline constexpr std::string_view folderAndSelection = "give folder, or folder_ids and the filter, not both";
inline constexpr std::string_view neitherFolderNorSelection =
    "give folder, or folder_ids and/or the filter (kind, file_type, owner, quiet_for_days, active_within_days)";
inline constexpr std::string_view kindsOnlyWithLeftovers = "kinds go with categories [\"app_leftovers\"] only";
} // namespace ScanRequestReasons

/// The request of scan tool `tool`, whose handler scans `categories`, or the plain invalid-input failure of the
/// first argument that is wrong. Values that match no vocabulary entry are skipped, never refused.
[[nodiscard]] std::expected<ScanRequest, AgentAbilitiesCore::CapabilityFailure>
scanRequest(const AgentAbilitiesCore::CapabilityID& tool,
            std::span<const AgentAbilitiesCore::CleanupTreeCategory> categories,
            const AgentAbilitiesCore::CapabilityArguments& arguments);

} // namespace CapabilityFront
