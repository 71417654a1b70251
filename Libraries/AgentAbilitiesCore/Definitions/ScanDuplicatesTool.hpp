#pragma once

#include <AgentAbilitiesCore/Definitions/CleanupToolNames.hpp>
#include <AgentAbilitiesCore/Definitions/ScanTool.hpp>
#include <AgentAbilitiesCore/Definitions/ToolDefinition.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace AgentAbilitiesCore {

/// scan_duplicates: the skill host's scan of the home folder for identical files.
struct ScanDuplicatesTool {
    ScanDuplicatesTool() = delete;

    [[nodiscard]] static const ToolDefinition& definition();

    struct Texts {
        Texts() = delete;

        [[nodiscard]] static const std::vector<ScanTool::Fact>& facts();

        /// For "since_last_scan" without an earlier scan; only the skill host reads it, so tools stand bare.
        [[nodiscard]] static const std::string& noEarlierScanReason();
        /// First line of a result that kept none of the duplicates asked for but left others out.
        [[nodiscard]] static std::string leftOutDuplicatesNotice(const CleanupToolNames& names);
        /// `allDuplicates`: the formatted size of all duplicates, when known; `arguments`: the arguments that left
        /// these out.
        [[nodiscard]] static std::string leftOutDuplicatesLine(std::string_view title, std::string_view size,
                                                               std::string_view groups,
                                                               const std::optional<std::string>& allDuplicates,
                                                               std::string_view arguments);
    };
};

} // namespace AgentAbilitiesCore
