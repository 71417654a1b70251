/*
 * Runs the wrapped tool in a task of its own while the caller waits on a shared box, which is
 * filled by the task or by the caller's cancellation, whichever comes first. A successful outcome
 * may then gain one more text block with the queued request. Traits and card selection are found
 * by casting the base to the optional interfaces.
 */
#include <RuvoHarnessAdapter/Tools/PromptlyCancellableTool.hpp>

#include <RuvoHarnessAdapter/Control/ChatToolGuidance.hpp>
#include <RuvoHarnessAdapter/Control/FirstResult.hpp>

#include <RuvoHarness/Tools/ToolExecutionContext.hpp>

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <exception>
#include <utility>

namespace RuvoHarnessAdapter {

using RuvoHarness::JSONValue;
using RuvoHarness::ToolOutcome;

PromptlyCancellableTool::PromptlyCancellableTool(std::shared_ptr<const RuvoHarness::BaseTool> base,
                                                 std::shared_ptr<const QueuedRequestSource> queuedRequests)
    : base_(std::move(base)), queuedRequests_(std::move(queuedRequests)) {}

ToolOutcome PromptlyCancellableTool::execute(const JSONValue::Object& arguments,
                                             const RuvoHarness::ToolExecutionContext& context) const {
    // The task and the cancellation handler each hold this box, so a base that finishes late still
    // has a place to put its result after the call has returned.
    const auto box = FirstResult<ToolOutcome>::make();
    // The task may outlive this call, so it owns copies of everything it reads.
    const Platform::Concurrency::Task<void> work([box, base = base_, arguments, context] {
        // The error is handed over after its catch block, so this task keeps no reference the caller may read.
        std::exception_ptr error;
        try {
            box->resolve(base->execute(arguments, context));
            return;
        } catch (...) {
            error = std::current_exception();
        }
        box->resolveThrowing(std::move(error));
    });
    auto outcome = Platform::Concurrency::withTaskCancellationHandler(
        [&] { return box->value(); },
        [&work, box]() noexcept {
            // Cancelling the task only asks the base to stop; resolving the box is what ends the
            // wait, even when the base never checks for cancellation.
            work.cancel();
            box->resolveThrowing(std::make_exception_ptr(Platform::Concurrency::CancellationError()));
        });
    // An error from the wait has already left the function, so a cancelled or throwing call never
    // reads the queued request.
    if (outcome.status.kind() == ToolOutcome::Status::Case::success && queuedRequests_) {
        if (const auto request = queuedRequests_->read()) {
            if (auto note = ChatToolGuidance::queuedRequestNote(*request)) {
                outcome.blocks.push_back(RuvoHarness::ToolResult::text(std::move(*note)));
            }
        }
    }
    return outcome;
}

std::unordered_set<AgentAbilitiesCore::ToolTrait> PromptlyCancellableTool::traits() const {
    if (const auto* carrying = dynamic_cast<const ToolTraitCarrying*>(base_.get())) {
        return carrying->traits();
    }
    return {};
}

std::optional<CardSelectionState> PromptlyCancellableTool::readCardSelection(const JSONValue::Object& arguments) const {
    if (const auto* reading = dynamic_cast<const CardSelectionReading*>(base_.get())) {
        return reading->readCardSelection(arguments);
    }
    return std::nullopt;
}

} // namespace RuvoHarnessAdapter
