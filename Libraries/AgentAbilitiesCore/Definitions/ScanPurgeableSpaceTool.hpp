#pragma once

#include <AgentAbilitiesCore/Definitions/ScanTool.hpp>
#include <AgentAbilitiesCore/Definitions/ToolDefinition.hpp>

#include <vector>

namespace AgentAbilitiesCore {

/// scan_purgeable_space: the skill host's measure of the startup disk's purgeable space.
struct ScanPurgeableSpaceTool {
    ScanPurgeableSpaceTool() = delete;

    [[nodiscard]] static const ToolDefinition& definition();

    struct Texts {
        Texts() = delete;

        [[nodiscard]] static const std::vector<ScanTool::Fact>& facts();
    };
};

} // namespace AgentAbilitiesCore
