#pragma once

#include <AgentAbilitiesCore/Definitions/ToolDefinition.hpp>

namespace AgentAbilitiesCore {

/// The startup disk's space.
struct GetDiskSpaceTool {
    [[nodiscard]] static const ToolDefinition& definition();
};

} // namespace AgentAbilitiesCore
