#pragma once

#include <AgentAbilitiesCore/Definitions/ToolDefinition.hpp>

#include <string_view>

namespace AgentAbilitiesCore {

/// run_maintenance_tasks: the skill host's run of maintenance tasks, after the user agrees.
struct RunMaintenanceTasksTool {
    RunMaintenanceTasksTool() = delete;

    [[nodiscard]] static const ToolDefinition& definition();

    struct Texts {
        Texts() = delete;

        /// The answer of a run the user declined.
        static constexpr std::string_view runRefusedFact = "The user did not allow the run, so nothing changed.";
    };
};

} // namespace AgentAbilitiesCore
