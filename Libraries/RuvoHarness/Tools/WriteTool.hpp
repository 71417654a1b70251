#pragma once

#include <RuvoHarness/Tools/BaseTool.hpp>

namespace RuvoHarness {

/// Writes a whole UTF-8 text file in one atomic step, creating or replacing it, and records it as read so that it
/// can be edited next.
class WriteTool final : public BaseTool {
public:
    [[nodiscard]] std::string name() const override;
    [[nodiscard]] std::string description() const override;
    [[nodiscard]] JSONValue inputSchema() const override;
    [[nodiscard]] ToolOutcome execute(const JSONValue::Object& arguments,
                                      const ToolExecutionContext& context) const override;
};

} // namespace RuvoHarness
