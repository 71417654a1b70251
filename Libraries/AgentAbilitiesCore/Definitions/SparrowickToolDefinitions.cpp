#include <AgentAbilitiesCore/Definitions/SparrowickToolDefinitions.hpp>

#include <AgentAbilitiesCore/Definitions/AllowHelperTool.hpp>
#include <AgentAbilitiesCore/Definitions/BrowseScanTool.hpp>
#include <AgentAbilitiesCore/Definitions/CleanUpTool.hpp>
#include <AgentAbilitiesCore/Definitions/DescribeFoldersTool.hpp>
#include <AgentAbilitiesCore/Definitions/FindDormantSpaceTool.hpp>
#include <AgentAbilitiesCore/Definitions/FindFoldersTool.hpp>
#include <AgentAbilitiesCore/Definitions/FinishRunTool.hpp>
#include <AgentAbilitiesCore/Definitions/GetAppFootprintTool.hpp>
#include <AgentAbilitiesCore/Definitions/GetBatteryStatusTool.hpp>
#include <AgentAbilitiesCore/Definitions/GetDiskSpaceTool.hpp>
#include <AgentAbilitiesCore/Definitions/GetMacProfileTool.hpp>
#include <AgentAbilitiesCore/Definitions/GetPerformanceTool.hpp>
#include <AgentAbilitiesCore/Definitions/GetRecentChangesTool.hpp>
#include <AgentAbilitiesCore/Definitions/GetStatusTool.hpp>
#include <AgentAbilitiesCore/Definitions/ListInstalledAppsTool.hpp>
#include <AgentAbilitiesCore/Definitions/MoveItemsTool.hpp>
#include <AgentAbilitiesCore/Definitions/OpenFullDiskAccessSettingsTool.hpp>
#include <AgentAbilitiesCore/Definitions/OpenSparrowickTool.hpp>
#include <AgentAbilitiesCore/Definitions/QuitAppsTool.hpp>
#include <AgentAbilitiesCore/Definitions/RemovePerformanceItemsTool.hpp>
#include <AgentAbilitiesCore/Definitions/RunMaintenanceTasksTool.hpp>
#include <AgentAbilitiesCore/Definitions/ScanAppLeftoversTool.hpp>
#include <AgentAbilitiesCore/Definitions/ScanAppUpdatesTool.hpp>
#include <AgentAbilitiesCore/Definitions/ScanApplicationsTool.hpp>
#include <AgentAbilitiesCore/Definitions/ScanApps32BitTool.hpp>
#include <AgentAbilitiesCore/Definitions/ScanCleanupTool.hpp>
#include <AgentAbilitiesCore/Definitions/ScanDuplicatesTool.hpp>
#include <AgentAbilitiesCore/Definitions/ScanHeapViewTool.hpp>
#include <AgentAbilitiesCore/Definitions/ScanJunkTool.hpp>
#include <AgentAbilitiesCore/Definitions/ScanPerformanceTool.hpp>
#include <AgentAbilitiesCore/Definitions/ScanPurgeableSpaceTool.hpp>
#include <AgentAbilitiesCore/Definitions/ScanSpanViewTool.hpp>
#include <AgentAbilitiesCore/Definitions/SelectItemsTool.hpp>
#include <AgentAbilitiesCore/Definitions/ShowFolderCardTool.hpp>

namespace AgentAbilitiesCore {

const std::vector<ToolDefinition>& SparrowickToolDefinitions::all() {
    static const std::vector<ToolDefinition> table{
        GetStatusTool::definition(),
        GetDiskSpaceTool::definition(),
        DescribeFoldersTool::definition(),
        GetMacProfileTool::definition(),
        FindDormantSpaceTool::definition(),
        GetRecentChangesTool::definition(),
        GetAppFootprintTool::definition(),
        GetPerformanceTool::definition(),
        ScanJunkTool::definition(),
        ScanCleanupTool::definition(),
        ScanAppLeftoversTool::definition(),
        ScanApps32BitTool::definition(),
        ScanApplicationsTool::definition(),
        ListInstalledAppsTool::definition(),
        ScanAppUpdatesTool::definition(),
        ScanDuplicatesTool::definition(),
        ScanHeapViewTool::definition(),
        FindFoldersTool::definition(),
        ScanSpanViewTool::definition(),
        ScanPurgeableSpaceTool::definition(),
        ScanPerformanceTool::definition(),
        BrowseScanTool::definition(),
        SelectItemsTool::definition(),
        CleanUpTool::definition(),
        MoveItemsTool::definition(),
        RunMaintenanceTasksTool::definition(),
        RemovePerformanceItemsTool::definition(),
        FinishRunTool::definition(),
        GetBatteryStatusTool::definition(),
        QuitAppsTool::definition(),
        ShowFolderCardTool::definition(),
        OpenFullDiskAccessSettingsTool::definition(),
        OpenSparrowickTool::definition(),
        AllowHelperTool::definition(),
    };
    return table;
}

std::optional<ToolDefinition> SparrowickToolDefinitions::definition(const CapabilityID& id) {
    for (const auto& row : all()) {
        if (row.id == id) {
            return row;
        }
    }
    return std::nullopt;
}

std::optional<CapabilityID> SparrowickToolDefinitions::replacement(const CapabilityID& id,
                                                                   const CapabilityCatalog& catalog) {
    const auto enabled = catalog.enabledDescriptors();
    for (const auto& descriptor : enabled) {
        if (descriptor.id == id) {
            return id;
        }
    }
    for (const auto& descriptor : enabled) {
        for (const auto& row : all()) {
            // Always the chat descriptor, whatever catalog is asked: only the chat lacks the tools replaced.
            if (row.id == descriptor.id && row.replaces.contains(id) && row.descriptor(ToolHost::chat) == descriptor) {
                return descriptor.id;
            }
        }
    }
    return std::nullopt;
}

} // namespace AgentAbilitiesCore
