#pragma once

#include <AgentAbilitiesCore/Definitions/ToolDefinition.hpp>

#include <string>
#include <string_view>

namespace AgentAbilitiesCore {

/// What given folders are, from the folder index.
struct DescribeFoldersTool {
    [[nodiscard]] static const ToolDefinition& definition();

    struct Texts {
        /// The notice before the answer's table.
        [[nodiscard]] static const std::string& tableNotice();
        /// In place of the table notice when exactly one folder is described.
        static constexpr std::string_view oneFolderNotice =
            "The folder line below is for you; this result has no table.";
    };
};

} // namespace AgentAbilitiesCore
