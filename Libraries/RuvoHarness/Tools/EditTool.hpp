#pragma once

#include <RuvoHarness/Tools/BaseTool.hpp>

namespace RuvoHarness {

/// Replaces exact occurrences of a text in a UTF-8 file that was read in this session, writing it atomically.
class EditTool final : public BaseTool {
public:
    [[nodiscard]] std::string name() const override;
    [[nodiscard]] std::string description() const override;
    [[nodiscard]] JSONValue inputSchema() const override;
    [[nodiscard]] ToolOutcome execute(const JSONValue::Object& arguments,
                                      const ToolExecutionContext& context) const override;
};

} // namespace RuvoHarness
