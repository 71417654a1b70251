#pragma once

#include <AgentAbilitiesCore/Definitions/ToolDefinition.hpp>

#include <string>
#include <string_view>

namespace AgentAbilitiesCore {

/// Opens one screen of the host cleaner: its own uninstall or its update check.
struct OpenSparrowickTool {
    [[nodiscard]] static const ToolDefinition& definition();

    struct Texts {
        static constexpr std::string_view uninstallOpened =
            "Sparrowick opened its Uninstaller with Sparrowick selected. Tell the user to confirm the removal there.";
        static constexpr std::string_view updateCheckOpened =
            "Sparrowick is checking for its update and shows what it found in its own window. Tell the user to "
            "finish there.";
        static constexpr std::string_view notOpened =
            "Sparrowick could not be opened. Tell the user to open Sparrowick and do it there.";

        /// The host copy updates through `store` (its name as the host reports it) and not by itself.
        [[nodiscard]] static std::string updatesThrough(std::string_view store);
    };
};

} // namespace AgentAbilitiesCore
