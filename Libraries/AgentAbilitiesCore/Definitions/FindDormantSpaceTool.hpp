#pragma once

#include <AgentAbilitiesCore/Definitions/ToolDefinition.hpp>

#include <string>

namespace AgentAbilitiesCore {

/// The largest folders of the home folder that stay untouched.
struct FindDormantSpaceTool {
    [[nodiscard]] static const ToolDefinition& definition();

    struct Texts {
        /// The notice before the answer's table.
        [[nodiscard]] static const std::string& tableNotice();
    };
};

} // namespace AgentAbilitiesCore
