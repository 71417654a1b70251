#pragma once

#include <AgentAbilitiesCore/Definitions/ToolDefinition.hpp>

namespace AgentAbilitiesCore {

/// The folders of the home folder that have a given name.
struct FindFoldersTool {
    [[nodiscard]] static const ToolDefinition& definition();
};

} // namespace AgentAbilitiesCore
