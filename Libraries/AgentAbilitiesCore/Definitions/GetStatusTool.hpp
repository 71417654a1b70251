#pragma once

#include <AgentAbilitiesCore/Definitions/ToolDefinition.hpp>

namespace AgentAbilitiesCore {

/// The host cleaner's state and version.
struct GetStatusTool {
    [[nodiscard]] static const ToolDefinition& definition();
};

} // namespace AgentAbilitiesCore
