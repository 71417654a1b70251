#pragma once

#include <AgentAbilitiesCore/Definitions/ToolDefinition.hpp>

#include <string>

namespace AgentAbilitiesCore {

/// The home folder's space grouped by the app that owns it.
struct GetAppFootprintTool {
    [[nodiscard]] static const ToolDefinition& definition();

    struct Texts {
        /// The notice before the answer's table.
        [[nodiscard]] static const std::string& tableNotice();
    };
};

} // namespace AgentAbilitiesCore
