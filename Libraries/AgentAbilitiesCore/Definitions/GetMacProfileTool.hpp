#pragma once

#include <AgentAbilitiesCore/Definitions/ToolDefinition.hpp>

#include <string>

namespace AgentAbilitiesCore {

/// What takes the space in the home folder.
struct GetMacProfileTool {
    [[nodiscard]] static const ToolDefinition& definition();

    struct Texts {
        /// The notice before the answer's table.
        [[nodiscard]] static const std::string& tableNotice();
    };
};

} // namespace AgentAbilitiesCore
