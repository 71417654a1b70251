#pragma once

#include <RuvoHarness/Tools/BaseTool.hpp>

namespace RuvoHarness {

/// Puts the model's question to the user through the context's user-interaction delegate and reports the answer:
/// free text, a confirmation, one pick from a list, or files of the accepted types.
class AskUserTool final : public BaseTool {
public:
    [[nodiscard]] std::string name() const override;
    [[nodiscard]] std::string description() const override;
    [[nodiscard]] JSONValue inputSchema() const override;
    /// Only `question` argument errors are thrown; every other failure is a recoverable outcome.
    [[nodiscard]] ToolOutcome execute(const JSONValue::Object& arguments,
                                      const ToolExecutionContext& context) const override;
    [[nodiscard]] bool isReadOnly(const JSONValue::Object&) const override { return true; }
};

} // namespace RuvoHarness
