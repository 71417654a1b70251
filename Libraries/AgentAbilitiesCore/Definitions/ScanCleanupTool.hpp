#pragma once

#include <AgentAbilitiesCore/Definitions/ToolDefinition.hpp>

namespace AgentAbilitiesCore {

/// scan_cleanup: the chat's scan of the Cleanup module.
struct ScanCleanupTool {
    ScanCleanupTool() = delete;

    [[nodiscard]] static const ToolDefinition& definition();
};

} // namespace AgentAbilitiesCore
