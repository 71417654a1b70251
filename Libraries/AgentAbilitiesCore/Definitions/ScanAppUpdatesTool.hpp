#pragma once

#include <AgentAbilitiesCore/Definitions/ToolDefinition.hpp>

namespace AgentAbilitiesCore {

/// scan_app_updates: the skill host's scan for app updates.
struct ScanAppUpdatesTool {
    ScanAppUpdatesTool() = delete;

    [[nodiscard]] static const ToolDefinition& definition();
};

} // namespace AgentAbilitiesCore
