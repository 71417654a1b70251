#pragma once

#include <AgentAbilitiesCore/Definitions/ScanTool.hpp>
#include <AgentAbilitiesCore/Definitions/ToolDefinition.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace AgentAbilitiesCore {

/// scan_junk: the skill host's scan of the junk categories.
struct ScanJunkTool {
    ScanJunkTool() = delete;

    [[nodiscard]] static const ToolDefinition& definition();

    struct Texts {
        Texts() = delete;

        /// The facts of the junk groups, built once.
        [[nodiscard]] static const std::vector<ScanTool::Fact>& facts();

        static constexpr std::string_view partsFoundLabel = "Parts found:";
        /// Sparrowick's own warning about removing downloaded models.
        static constexpr std::string_view localModelsWarning =
            "Selected models may still be used by your projects. Removing them could cause errors until you download "
            "them again.";
        /// Added to a result in which local models are selected.
        [[nodiscard]] static const std::string& localModelsNote();

        /// "Parts found: " and the number.
        [[nodiscard]] static std::string partsFoundLine(std::int64_t count);
        /// For a named app that is installed but has nothing in the scanned groups.
        [[nodiscard]] static std::string appWithNothingThere(std::string_view name);

        // Reasons with which the handler refuses an argument.
        [[nodiscard]] static std::string groupOutsideCategoriesReason(std::string_view group);
        [[nodiscard]] static std::string pickedGroupReason(std::string_view group);
        /// `taking`: the groups that take apps, joined.
        [[nodiscard]] static std::string appsNeedGroupsReason(std::string_view taking);
        [[nodiscard]] static std::string groupWithoutRowsPerAppReason(std::string_view group, std::string_view taking);
    };
};

} // namespace AgentAbilitiesCore
