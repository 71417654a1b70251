#pragma once

#include <AgentAbilitiesCore/Definitions/ToolHost.hpp>

#include <string>
#include <string_view>

namespace AgentAbilitiesCore {

/// What the folder tools share. Their answers put a Markdown table for the user between display markers and lines
/// for the model after it.
struct FolderTool {
    struct Texts {
        /// The answer when the folder index cannot be read on this Mac.
        static constexpr std::string_view cannotAnswerHere = "Sparrowick can't answer this on this Mac.";

        /// The instruction before a folder answer's table; `following` names the lines for the model after it.
        [[nodiscard]] static std::string tableNotice(std::string_view following);
        /// A host module named in a folder answer: the skill host's model is also told where the module lives.
        [[nodiscard]] static std::string relatedModule(std::string_view module, ToolHost host);
    };
};

} // namespace AgentAbilitiesCore
