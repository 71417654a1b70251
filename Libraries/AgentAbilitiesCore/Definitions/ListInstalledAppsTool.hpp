#pragma once

#include <AgentAbilitiesCore/Definitions/ToolDefinition.hpp>

#include <string_view>

namespace AgentAbilitiesCore {

/// The installed apps, without a scan.
struct ListInstalledAppsTool {
    [[nodiscard]] static const ToolDefinition& definition();

    struct Texts {
        /// Under a name the user gave when no installed app has it or one similar to it.
        static constexpr std::string_view noSuchAppNote =
            "No installed app has or resembles this name. Do not offer any other app: say you found no such app and "
            "ask which app the user means.";
    };
};

} // namespace AgentAbilitiesCore
