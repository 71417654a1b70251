#pragma once

#include <RuvoHarness/Tools/BaseTool.hpp>

namespace RuvoHarness {

/// Finds files below a folder by glob pattern and lists their resolved paths, newest first.
class GlobTool final : public BaseTool {
public:
    [[nodiscard]] std::string name() const override;
    [[nodiscard]] std::string description() const override;
    [[nodiscard]] JSONValue inputSchema() const override;
    /// Throws `ToolArgumentError` for a bad `pattern` and `CancellationError` when interrupted during the walk.
    [[nodiscard]] ToolOutcome execute(const JSONValue::Object& arguments,
                                      const ToolExecutionContext& context) const override;
    [[nodiscard]] bool isReadOnly(const JSONValue::Object&) const override { return true; }
};

} // namespace RuvoHarness
