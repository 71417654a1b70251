#pragma once

#include <AgentAbilitiesCore/Definitions/ToolDefinition.hpp>

namespace AgentAbilitiesCore {

/// scan_apps_32bit: the skill host's scan for apps that can't run on this Mac.
struct ScanApps32BitTool {
    ScanApps32BitTool() = delete;

    [[nodiscard]] static const ToolDefinition& definition();
};

} // namespace AgentAbilitiesCore
