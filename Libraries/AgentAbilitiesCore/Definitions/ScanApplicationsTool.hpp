#pragma once

#include <AgentAbilitiesCore/Definitions/CleanupToolNames.hpp>
#include <AgentAbilitiesCore/Definitions/ToolDefinition.hpp>
#include <AgentAbilitiesCore/Definitions/ToolHost.hpp>

#include <string>
#include <string_view>

namespace AgentAbilitiesCore {

/// scan_applications: the Uninstaller's scan, offered to both hosts.
struct ScanApplicationsTool {
    ScanApplicationsTool() = delete;

    [[nodiscard]] static const ToolDefinition& definition();

    struct Texts {
        Texts() = delete;

        /// First line of the result of a look-only scan.
        [[nodiscard]] static std::string lookOnlyNotice(const CleanupToolNames& names, ToolHost host);
        /// First line of the result of a reset scan that found no data.
        [[nodiscard]] static std::string nothingToResetNotice(const CleanupToolNames& names);

        // Reasons with which the skill-host handler refuses a combination of arguments.
        static constexpr std::string_view appsBesideFiltersReason =
            "apps don't go with the filters; scan the named apps, or the filters, alone";
        static constexpr std::string_view pluginsNeverUnusedReason =
            "plugins are never unused; scan plugins without unused_for_months";
        static constexpr std::string_view resetAndLookOnlyReason = "reset and look_only don't go together";
        static constexpr std::string_view needsAppsReason = "goes with apps only, without filters: name the apps";

        /// For a request to uninstall the host cleaner itself; only the skill host reads it, so tools stand bare.
        [[nodiscard]] static const std::string& ownAppUninstallReason();
        static constexpr std::string_view ownAppResetReason = "Sparrowick can't reset itself through Ruvo.";

        /// Printed when filters left apps out.
        [[nodiscard]] static std::string unmatchedAppsLine(std::string_view size, std::string_view apps);
    };
};

} // namespace AgentAbilitiesCore
