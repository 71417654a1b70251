#pragma once

#include <string>

namespace Platform::SkillServer {

/// The answer to one tool call: the text content, the structured content as JSON bytes and the error flag.
struct ToolCallOutcome {
    std::string text;
    std::string structuredContent;
    bool isError = false;

    friend bool operator==(const ToolCallOutcome&, const ToolCallOutcome&) = default;
};

} // namespace Platform::SkillServer
