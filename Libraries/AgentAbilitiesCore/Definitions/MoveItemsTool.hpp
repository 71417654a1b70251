#pragma once

#include <AgentAbilitiesCore/Definitions/ToolDefinition.hpp>

#include <string_view>

namespace AgentAbilitiesCore {

/// move_items: the skill host's move of scan rows to another place, after the user agrees.
struct MoveItemsTool {
    MoveItemsTool() = delete;

    [[nodiscard]] static const ToolDefinition& definition();

    struct Texts {
        Texts() = delete;

        /// The skill server's answer when the user declines a move.
        static constexpr std::string_view moveRefusedFact = "The user did not allow the move, so nothing was moved.";
    };
};

} // namespace AgentAbilitiesCore
