#pragma once

#include <AgentAbilitiesCore/Definitions/ToolDefinition.hpp>

#include <string_view>

namespace AgentAbilitiesCore {

/// select_items: changes which rows of a stored scan are ticked, for both hosts.
struct SelectItemsTool {
    SelectItemsTool() = delete;

    [[nodiscard]] static const ToolDefinition& definition();

    /// Reasons of the skill-host handler's refusals.
    struct Texts {
        Texts() = delete;

        /// Neither select nor deselect names a row.
        static constexpr std::string_view nothingNamedReason = "name at least one node_id";
        /// recommended came with select or deselect.
        static constexpr std::string_view recommendedAloneReason = "goes alone, without select or deselect";
    };
};

} // namespace AgentAbilitiesCore
