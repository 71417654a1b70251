#pragma once

#include <AgentAbilitiesCore/Definitions/ToolDefinition.hpp>

#include <string>
#include <string_view>

namespace AgentAbilitiesCore {

/// Asks for Full Disk Access on the host's card.
struct OpenFullDiskAccessSettingsTool {
    [[nodiscard]] static const ToolDefinition& definition();

    /// Every answer ends with `callAgain`; only `declined` adds a sentence after it.
    struct Texts {
        /// The common closing instruction.
        static constexpr std::string_view callAgain =
            "Call the tool that answered permission_required again with the same arguments and permissions_asked "
            "[\"full_disk_access\"]; after a clean macOS refused, offer to clean again.";

        /// The host already has the access; no card is shown.
        [[nodiscard]] static const std::string& alreadyGranted();
        /// The user granted the access from the card.
        [[nodiscard]] static const std::string& granted();
        /// The user chose Not Now.
        [[nodiscard]] static const std::string& declined();
        /// The card could not be shown.
        [[nodiscard]] static const std::string& notShown();
    };
};

} // namespace AgentAbilitiesCore
