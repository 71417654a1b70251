#pragma once

#include <AgentAbilitiesCore/Definitions/ToolDefinition.hpp>
#include <AgentAbilitiesCore/ResultSchema/Done.hpp>

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace AgentAbilitiesCore {

/// remove_performance_items: the skill host's removal of login or background items, after the user agrees.
struct RemovePerformanceItemsTool {
    RemovePerformanceItemsTool() = delete;

    [[nodiscard]] static const ToolDefinition& definition();

    /// The one kind of item all `ids` name (by their exact "login." or "background." prefix); absent for an empty
    /// list, for mixed kinds and for ids without either prefix.
    [[nodiscard]] static std::optional<ResultSchemaV2::Done::Kind> kind(std::span<const std::string> ids);

    struct Texts {
        Texts() = delete;

        static constexpr std::string_view removeRefusedFact =
            "The user did not allow the removal, so nothing was removed.";
        static constexpr std::string_view unknownIDsReason = "Sparrowick does not know these ids";
        /// The reason with what to do about it; only the skill host reads it, so names stand bare.
        [[nodiscard]] static const std::string& unknownIDsText();
        /// Why a call that mixes kinds of ids is refused.
        [[nodiscard]] static const std::string& oneKindReason();
    };
};

} // namespace AgentAbilitiesCore
