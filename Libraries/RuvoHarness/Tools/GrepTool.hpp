#pragma once

#include <RuvoHarness/Tools/BaseTool.hpp>

namespace RuvoHarness {

/// Searches the UTF-8 text files below a folder with an ICU regular expression, line by line, and reports the
/// matching lines with optional context, the matching files, or a count per file.
class GrepTool final : public BaseTool {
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
