#pragma once

#include <RuvoHarnessAdapter/Tools/CardSelectionReading.hpp>
#include <RuvoHarnessAdapter/Tools/QueuedRequestSource.hpp>
#include <RuvoHarnessAdapter/Tools/ToolTraitCarrying.hpp>

#include <RuvoHarness/Tools/BaseTool.hpp>

#include <memory>

namespace RuvoHarnessAdapter {

/// Answers a cancelled call at once instead of waiting for the base tool, whose late outcome is dropped; appends
/// the queued request, when there is one, to a successful outcome.
class PromptlyCancellableTool final : public RuvoHarness::BaseTool,
                                      public ToolTraitCarrying,
                                      public CardSelectionReading {
public:
    /// `queuedRequests` is given for a confirmation-card tool only.
    PromptlyCancellableTool(std::shared_ptr<const RuvoHarness::BaseTool> base,
                            std::shared_ptr<const QueuedRequestSource> queuedRequests);

    [[nodiscard]] std::string name() const override { return base_->name(); }
    [[nodiscard]] std::string description() const override { return base_->description(); }
    [[nodiscard]] RuvoHarness::JSONValue inputSchema() const override { return base_->inputSchema(); }
    [[nodiscard]] bool isReadOnly(const RuvoHarness::JSONValue::Object& arguments) const override {
        return base_->isReadOnly(arguments);
    }
    /// The base runs in an unstructured task that keeps the caller's task-locals but not its cancellation; the
    /// caller's cancellation ends the wait with `CancellationError`. The base's own errors pass unchanged.
    [[nodiscard]] RuvoHarness::ToolOutcome execute(const RuvoHarness::JSONValue::Object& arguments,
                                                   const RuvoHarness::ToolExecutionContext& context) const override;

    /// The base's traits, or none when it carries none.
    [[nodiscard]] std::unordered_set<AgentAbilitiesCore::ToolTrait> traits() const override;
    /// The base's read, or none when it cannot read.
    [[nodiscard]] std::optional<CardSelectionState>
    readCardSelection(const RuvoHarness::JSONValue::Object& arguments) const override;

    [[nodiscard]] const std::shared_ptr<const RuvoHarness::BaseTool>& base() const noexcept { return base_; }

private:
    std::shared_ptr<const RuvoHarness::BaseTool> base_;
    std::shared_ptr<const QueuedRequestSource> queuedRequests_;
};

} // namespace RuvoHarnessAdapter
