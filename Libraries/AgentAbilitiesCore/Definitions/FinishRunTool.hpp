#pragma once

#include <AgentAbilitiesCore/Definitions/ToolDefinition.hpp>

#include <string_view>

namespace AgentAbilitiesCore {

/// finish_run: the skill host's summary of a request in steps after its last step.
struct FinishRunTool {
    FinishRunTool() = delete;

    [[nodiscard]] static const ToolDefinition& definition();

    struct Texts {
        Texts() = delete;

        /// The answer when no step of the request ran.
        static constexpr std::string_view nothingRan = "Nothing ran in this request: no step cleaned, uninstalled, "
                                                       "updated or moved anything. Ruvo shows no card. Say so in one "
                                                       "sentence.";
    };
};

} // namespace AgentAbilitiesCore
