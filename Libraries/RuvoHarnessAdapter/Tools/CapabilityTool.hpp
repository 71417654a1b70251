#pragma once

#include <RuvoHarnessAdapter/Tools/CardSelectionRead.hpp>
#include <RuvoHarnessAdapter/Tools/CardSelectionReading.hpp>
#include <RuvoHarnessAdapter/Tools/ToolTraitCarrying.hpp>

#include <MCPHostService/MCPToolRegistration.hpp>
#include <RuvoHarness/Tools/BaseTool.hpp>

#include <optional>
#include <unordered_set>

namespace RuvoHarnessAdapter {

/// One capability's MCP registration as a harness tool, called in process. Keeps no state between calls.
class CapabilityTool final : public RuvoHarness::BaseTool, public ToolTraitCarrying, public CardSelectionReading {
public:
    /// `cardRead` is given exactly when `traits` hold `showsConfirmationCard`.
    CapabilityTool(MCPHostService::MCPToolRegistration registration,
                   std::unordered_set<AgentAbilitiesCore::ToolTrait> traits, std::optional<CardSelectionRead> cardRead);

    /// "mcp_sparrowick_" and the registration's name.
    [[nodiscard]] std::string name() const override;
    /// "[sparrowick] " and the registration's description, or its bare name when the description is empty.
    [[nodiscard]] std::string description() const override;
    [[nodiscard]] RuvoHarness::JSONValue inputSchema() const override;
    /// Read-only only for a read-only hint without a destructive one; the arguments are not looked at.
    [[nodiscard]] bool isReadOnly(const RuvoHarness::JSONValue::Object& arguments) const override;
    /// Runs the handler, then throws `CancellationError` when the calling task was cancelled meanwhile. Capability
    /// failures are recoverable failure outcomes; progress reports are dropped.
    [[nodiscard]] RuvoHarness::ToolOutcome execute(const RuvoHarness::JSONValue::Object& arguments,
                                                   const RuvoHarness::ToolExecutionContext& context) const override;

    [[nodiscard]] std::unordered_set<AgentAbilitiesCore::ToolTrait> traits() const override { return traits_; }
    [[nodiscard]] std::optional<CardSelectionState>
    readCardSelection(const RuvoHarness::JSONValue::Object& arguments) const override;

    [[nodiscard]] const MCPHostService::MCPToolRegistration& registration() const noexcept { return registration_; }

private:
    MCPHostService::MCPToolRegistration registration_;
    std::unordered_set<AgentAbilitiesCore::ToolTrait> traits_;
    std::optional<CardSelectionRead> cardRead_;
    // Converted once: every call reads it for the argument keys.
    RuvoHarness::JSONValue inputSchema_;
};

} // namespace RuvoHarnessAdapter
