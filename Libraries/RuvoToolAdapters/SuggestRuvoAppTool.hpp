#pragma once

#include <RuvoHarness/Tools/BaseTool.hpp>

#include <string>
#include <string_view>

namespace RuvoToolAdapters {

/// Lets the model offer the full Ruvo app for requests outside the cleaner's scope; the chat shows the card.
class SuggestRuvoAppTool final : public RuvoHarness::BaseTool {
public:
    static constexpr std::string_view toolName = "SuggestRuvoApp";
    /// The optional argument under which the chat finds what the user wanted.
    static constexpr std::string_view requestedCapabilityKey = "requestedCapability";

    [[nodiscard]] std::string name() const override { return std::string(toolName); }
    [[nodiscard]] std::string description() const override;
    [[nodiscard]] RuvoHarness::JSONValue inputSchema() const override;
    /// Always the same text; the card is the chat's work.
    [[nodiscard]] RuvoHarness::ToolOutcome execute(const RuvoHarness::JSONValue::Object& arguments,
                                                   const RuvoHarness::ToolExecutionContext& context) const override;
    [[nodiscard]] bool isReadOnly(const RuvoHarness::JSONValue::Object&) const override { return true; }
};

} // namespace RuvoToolAdapters
