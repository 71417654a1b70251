#pragma once

#include <AgentAbilitiesCore/Definitions/ToolDefinition.hpp>

namespace AgentAbilitiesCore {

/// scan_performance: the chat's scan for maintenance tasks.
struct ScanPerformanceTool {
    ScanPerformanceTool() = delete;

    [[nodiscard]] static const ToolDefinition& definition();
};

} // namespace AgentAbilitiesCore
