#pragma once

#include <CapabilityFront/Cleanup/CleanupCardNow.hpp>
#include <CapabilityFront/Cleanup/CleanupFilterValue.hpp>
#include <CapabilityFront/Cleanup/CleanupLeafTotals.hpp>
#include <CapabilityFront/Cleanup/CleanupNotScanned.hpp>
#include <CapabilityFront/Cleanup/CleanupRowData.hpp>
#include <CapabilityFront/Cleanup/CleanupScanScopeValue.hpp>
#include <CapabilityFront/Cleanup/CleanupSkipped.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeFilter.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeScan.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeTotals.hpp>

#include <AgentAbilitiesCore/Catalog/CleanupTreeKind.hpp>
#include <AgentAbilitiesCore/Outputs/CleanupConfirmationCard.hpp>

#include <Platform/Foundation/Date.hpp>

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace CapabilityFront {

/// The engine's report of one whole stored scan.
struct CleanupScanReport {
    CleanupTreeScan scan{};
    AgentAbilitiesCore::CleanupTreeKind tree = AgentAbilitiesCore::CleanupTreeKind::junk;
    CleanupScanScopeValue scope{};
    /// Absent when nothing in the scan is ticked.
    std::optional<std::string> selectionVersion{};
    /// After it a clean is refused as expired.
    Platform::Foundation::Date cleanableUntil{};
    CleanupTreeTotals totals{};
    /// Row facts by node identifier.
    std::map<std::string, CleanupRowData> rows{};
    /// The tree's filter menu with what each filter holds.
    std::vector<CleanupFilterValue> filters{};
    std::vector<CleanupNotScanned> notScanned{};
    std::optional<CleanupSkipped> skipped{};
    std::vector<AgentAbilitiesCore::CleanupConfirmationCard::Alert> confirmAlerts{};
    /// For the report's filter.
    CleanupCardNow cardNow{};
    /// Duplicate groups with every copy ticked.
    std::vector<std::string> copyGroupsAllTicked{};
    /// Similar-image sets with every image ticked.
    std::vector<std::string> similarSetsAllTicked{};
    /// Ticked outside what this scan found.
    CleanupLeafTotals selectedOutsideFound{};
    std::optional<CleanupListedApps> listed{};

    /// Whether `filter` names a part of the tree this scan did not cover.
    [[nodiscard]] bool didNotScan(const std::optional<CleanupTreeFilter>& filter) const {
        return didNotScan(filter, scope, notScanned, skipped);
    }
    [[nodiscard]] static bool didNotScan(const std::optional<CleanupTreeFilter>& filter,
                                         const CleanupScanScopeValue& scope,
                                         const std::vector<CleanupNotScanned>& notScanned,
                                         const std::optional<CleanupSkipped>& skipped);

    friend bool operator==(const CleanupScanReport&, const CleanupScanReport&) = default;
};

} // namespace CapabilityFront

template <> struct std::hash<CapabilityFront::CleanupScanReport> {
    std::size_t operator()(const CapabilityFront::CleanupScanReport& report) const;
};
