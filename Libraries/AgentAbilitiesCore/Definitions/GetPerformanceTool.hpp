/*
 * Declares the Performance list tool's definition and the fixed and composed sentences that go
 * with its answers. The fixed ones are compile-time constants, the composed ones are built per
 * call.
 */
#pragma once

#include <AgentAbilitiesCore/Definitions/ToolDefinition.hpp>

#include <span>
#include <string>
#include <string_view>

namespace AgentAbilitiesCore {

/// get_performance: the skill host's read of the Performance lists.
struct GetPerformanceTool {
    // Everything here is static, so no object is ever needed.
    GetPerformanceTool() = delete;

    [[nodiscard]] static const ToolDefinition& definition();

    struct Texts {
        Texts() = delete;

        static constexpr std::string_view cardFact = "Ruvo shows this list to the user as a card with checkboxes.";
        static constexpr std::string_view noCardNotice =
            "Ruvo shows no card for this list: the rows above are for you.";
        static constexpr std::string_view emptyStepFact = "This step's list is empty.";
        static constexpr std::string_view rebuiltListFact =
            "This list was rebuilt: Sparrowick's default selection, then this call's changes.";
        // Has no trailing space or punctuation, because nothingMatches adds a space and the query
        // after it.
        static constexpr std::string_view nothingMatchesLead = "Nothing matches";

        /// `section`: the list's name in words.
        [[nodiscard]] static std::string nothingMatches(std::string_view query, std::string_view section);
        // Lists the ids in the order given, separated by commas.
        [[nodiscard]] static std::string ignoredIDs(std::span<const std::string> ids);
    };
};

} // namespace AgentAbilitiesCore
