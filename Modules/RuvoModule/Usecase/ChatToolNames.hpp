#pragma once

#include <string>
#include <unordered_set>

namespace RuvoModule {

/// The tools that help the model but are no host capabilities: "SuggestRuvoApp", "GetCurrentDate",
/// "GetInputLanguages", "Skill" and "AskUser". They never become progress steps.
[[nodiscard]] const std::unordered_set<std::string>& chatHelperToolNames();

/// "mcp_" + the capability projection's server name + "_": the beginning of every capability tool's name.
[[nodiscard]] const std::string& capabilityToolPrefix();

} // namespace RuvoModule
