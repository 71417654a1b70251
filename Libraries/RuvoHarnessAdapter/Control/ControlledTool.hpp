#pragma once

#include <RuvoHarnessAdapter/Control/TurnController.hpp>

#include <RuvoHarness/Tools/BaseTool.hpp>

#include <memory>

namespace RuvoHarnessAdapter {

/// A chat tool under the chat's turn controller: card calls wait for the reply's selection changes and may be held
/// back, read-only calls run within the policy's time limit, every other call passes the controller's gate one at
/// a time and keeps the selection bookkeeping, and card-producing results may get a card reminder.
class ControlledTool final : public RuvoHarness::BaseTool {
public:
    ControlledTool(std::shared_ptr<const RuvoHarness::BaseTool> base, std::shared_ptr<TurnController> controller,
                   bool remindsOfCard);

    [[nodiscard]] std::string name() const override { return base_->name(); }
    [[nodiscard]] std::string description() const override { return base_->description(); }
    [[nodiscard]] RuvoHarness::JSONValue inputSchema() const override { return base_->inputSchema(); }
    [[nodiscard]] bool isReadOnly(const RuvoHarness::JSONValue::Object& arguments) const override {
        return base_->isReadOnly(arguments);
    }
    /// Throws what the base throws, and `CancellationError`; refusals and time-outs are failure outcomes.
    [[nodiscard]] RuvoHarness::ToolOutcome execute(const RuvoHarness::JSONValue::Object& arguments,
                                                   const RuvoHarness::ToolExecutionContext& context) const override;

    [[nodiscard]] const std::shared_ptr<const RuvoHarness::BaseTool>& base() const noexcept { return base_; }
    [[nodiscard]] bool remindsOfCard() const noexcept { return remindsOfCard_; }

private:
    [[nodiscard]] bool refusesForWantOfSelection(const RuvoHarness::JSONValue::Object& arguments,
                                                 const std::optional<std::string>& scan, std::int64_t turn) const;
    [[nodiscard]] RuvoHarness::ToolOutcome runWithin(Platform::Concurrency::Duration limit,
                                                     const RuvoHarness::JSONValue::Object& arguments,
                                                     const RuvoHarness::ToolExecutionContext& context) const;
    [[nodiscard]] RuvoHarness::ToolOutcome runMutating(const RuvoHarness::JSONValue::Object& arguments,
                                                       const RuvoHarness::ToolExecutionContext& context,
                                                       const std::unordered_set<AgentAbilitiesCore::ToolTrait>& traits,
                                                       const std::optional<std::string>& scan, std::int64_t turn) const;

    std::shared_ptr<const RuvoHarness::BaseTool> base_;
    std::shared_ptr<TurnController> controller_;
    bool remindsOfCard_;
};

/// "<name> did not finish within <30 seconds | 1500 milliseconds>, so it was cancelled. It has no result."
[[nodiscard]] std::string toolTimeLimitMessage(const std::string& toolName, Platform::Concurrency::Duration limit);

} // namespace RuvoHarnessAdapter
