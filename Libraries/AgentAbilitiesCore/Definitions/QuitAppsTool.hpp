#pragma once

#include <AgentAbilitiesCore/Definitions/ToolDefinition.hpp>

#include <string_view>

namespace AgentAbilitiesCore {

/// Quits running apps through the host's own sheet.
struct QuitAppsTool {
    [[nodiscard]] static const ToolDefinition& definition();

    struct Texts {
        /// Closes the result text, after the line of each app.
        static constexpr std::string_view instruction =
            "Tell the user in one or two sentences which apps were quit and which are still running. Never say an "
            "app was quit when this result says it is still running. For an app still running, say it may be "
            "waiting for an answer in its own window \u2014 unsaved work or a call in progress \u2014 and that the "
            "user can answer it there, or ask you again and use Force Quit on Sparrowick's sheet.";
        /// The whole answer when none of the named apps is running.
        static constexpr std::string_view nothingRunning =
            "None of these apps is running, so nothing was quit. Tell the user so in one short sentence.";
    };
};

} // namespace AgentAbilitiesCore
