#pragma once

#include <AgentAbilitiesCore/Definitions/ScanTool.hpp>
#include <AgentAbilitiesCore/Definitions/ToolDefinition.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace AgentAbilitiesCore {

/// scan_app_leftovers: the skill host's scan of removed apps' leftovers and of installers.
struct ScanAppLeftoversTool {
    ScanAppLeftoversTool() = delete;

    [[nodiscard]] static const ToolDefinition& definition();

    struct Texts {
        Texts() = delete;

        [[nodiscard]] static const std::vector<ScanTool::Fact>& facts();

        /// Reason of the refusal of "apps".
        static constexpr std::string_view leftoversAppsOnlyReason = "apps go with categories [\"app_leftovers\"] only";
        /// Reason of the refusal of "files".
        static constexpr std::string_view installerFilesOnlyReason =
            "files go with categories [\"installers\"] only, without apps";

        /// Printed when a scan with "files" left other installers out.
        [[nodiscard]] static std::string otherInstallersLine(std::string_view size, std::string_view files);
    };
};

} // namespace AgentAbilitiesCore
