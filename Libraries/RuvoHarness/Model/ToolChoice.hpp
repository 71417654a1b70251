#pragma once

#include <optional>
#include <string>

namespace RuvoHarness {

/// How the model may use the tools of a request.
class ToolChoice {
public:
    /// The cases in declaration order; the trailing underscore only avoids the keyword.
    enum class Case { tool, auto_, none, required };

    /// The model must call the named tool.
    [[nodiscard]] static ToolChoice tool(std::string name) { return ToolChoice(Case::tool, std::move(name)); }
    /// The model decides.
    [[nodiscard]] static ToolChoice auto_() { return ToolChoice(Case::auto_, std::nullopt); }
    /// The model must not call tools.
    [[nodiscard]] static ToolChoice none() { return ToolChoice(Case::none, std::nullopt); }
    /// The model must call some tool.
    [[nodiscard]] static ToolChoice required() { return ToolChoice(Case::required, std::nullopt); }

    [[nodiscard]] Case kind() const { return case_; }
    /// The tool named by a `tool` choice; absent for the other cases.
    [[nodiscard]] const std::optional<std::string>& toolName() const { return toolName_; }

    friend bool operator==(const ToolChoice&, const ToolChoice&) = default;

private:
    ToolChoice(Case kind, std::optional<std::string> toolName) : case_(kind), toolName_(std::move(toolName)) {}

    Case case_;
    std::optional<std::string> toolName_;
};

} // namespace RuvoHarness
