#pragma once

#include <AgentAbilitiesCore/Definitions/CleanupToolNames.hpp>
#include <AgentAbilitiesCore/Definitions/ToolDefinition.hpp>

#include <span>
#include <string>
#include <string_view>

namespace AgentAbilitiesCore {

/// browse_scan: one level of a stored scan, for both hosts.
struct BrowseScanTool {
    BrowseScanTool() = delete;

    [[nodiscard]] static const ToolDefinition& definition();

    struct Texts {
        Texts() = delete;

        /// Heads the level of a scan made only to look at apps.
        [[nodiscard]] static std::string lookOnlyLevelNotice(const CleanupToolNames& names);
        static constexpr std::string_view nothingInsideNotice =
            "Sparrowick lists this row as one item, with nothing inside it to show. Tell the user so in one short "
            "sentence, with its size and whether it is selected, without a table.";
        [[nodiscard]] static std::string lookInsideStep(const CleanupToolNames& names);
        [[nodiscard]] static std::string selectRowStep(const CleanupToolNames& names);
        /// In place of the back step at the top level.
        static constexpr std::string_view topLevelHint = "This is the top level: every category of the scan.";
        /// `above`: each breadcrumb level above, as its name, " (node_id ", its node_id and ")".
        [[nodiscard]] static std::string backStep(const CleanupToolNames& names, std::span<const std::string> above);
    };
};

} // namespace AgentAbilitiesCore
