#pragma once

#include <AgentAbilitiesCore/Definitions/ToolDefinition.hpp>

#include <string>

namespace AgentAbilitiesCore {

/// Lets the user allow the host's privileged helper. Offered to the skill host only, so its texts name tools bare.
struct AllowHelperTool {
    [[nodiscard]] static const ToolDefinition& definition();

    struct Texts {
        /// The helper is already allowed; nothing is opened.
        [[nodiscard]] static const std::string& alreadyAllowed();
        /// The host was opened and asks for the administrator password.
        [[nodiscard]] static const std::string& opened();
        /// The host could not be opened.
        [[nodiscard]] static const std::string& notOpened();
    };
};

} // namespace AgentAbilitiesCore
