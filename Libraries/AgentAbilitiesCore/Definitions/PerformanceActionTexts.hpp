#pragma once

#include <AgentAbilitiesCore/Catalog/CapabilityID.hpp>
#include <AgentAbilitiesCore/ResultSchema/Done.hpp>
#include <AgentAbilitiesCore/ResultSchema/PerformanceAction.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace AgentAbilitiesCore {

/// The lines the two performance action tools share.
struct PerformanceActionTexts {
    PerformanceActionTexts() = delete;

    static constexpr std::string_view stoppedFact = "The run was stopped before the other tasks started.";
    static constexpr std::string_view removalStoppedFact = "The removal was stopped before the other items started.";
    static constexpr std::string_view helperNotAllowedLead = "These need Sparrowick's helper, which is not allowed:";
    static constexpr std::string_view freedLabel = "Freed";

    /// Why a task or item did not complete; `names` are the open apps of `appsOpen`.
    [[nodiscard]] static std::string reason(ResultSchemaV2::PerformanceAction::Reason::Kind kind,
                                            std::span<const std::string> names);
    /// "Ran 2 of 3 maintenance tasks.", "Removed 2 of 3 login items."
    [[nodiscard]] static std::string countLine(std::int64_t done, std::int64_t asked, ResultSchemaV2::Done::Kind kind);
    /// For items that need the helper: call `tool` again once it is allowed, with the same arguments or, given
    /// `onlyIDs`, with only those.
    [[nodiscard]] static std::string helperNotAllowed(const CapabilityID& tool, std::span<const std::string> needing,
                                                      const std::optional<std::vector<std::string>>& onlyIDs);
};

} // namespace AgentAbilitiesCore
