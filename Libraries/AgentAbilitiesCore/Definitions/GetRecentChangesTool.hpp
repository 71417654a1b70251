#pragma once

#include <AgentAbilitiesCore/Definitions/CleanupToolNames.hpp>
#include <AgentAbilitiesCore/Definitions/ToolDefinition.hpp>

#include <string>

namespace AgentAbilitiesCore {

/// The most active folders of the home folder.
struct GetRecentChangesTool {
    [[nodiscard]] static const ToolDefinition& definition();

    struct Texts {
        /// The notice before the answer's table.
        [[nodiscard]] static const std::string& tableNotice();
        /// What activity means, added to the answer.
        [[nodiscard]] static std::string activityNote(const CleanupToolNames& names);
    };
};

} // namespace AgentAbilitiesCore
