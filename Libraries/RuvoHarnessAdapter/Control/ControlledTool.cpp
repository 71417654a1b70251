/*
 * Wraps a chat tool so that its calls obey the turn's rules. `execute` first puts card-showing
 * tools through the selection wait and the two refusals, then sends read-only calls to `runWithin`
 * or straight to the base, and the rest to `runMutating`. The two sides meet in the controller: a
 * card call waits in `awaitSelections` for its scan, and `runMutating` releases those waiters once
 * a selection change has ended, by whatever path. Refusals and time-outs come back as failure
 * outcomes, while the base tool's errors are thrown on.
 */
#include <RuvoHarnessAdapter/Control/ControlledTool.hpp>

#include <RuvoHarnessAdapter/Control/FirstResult.hpp>
#include <RuvoHarnessAdapter/Tools/CardSelectionReading.hpp>
#include <RuvoHarnessAdapter/Tools/SparrowickTools.hpp>
#include <RuvoHarnessAdapter/Tools/ToolOutcomeMetadata.hpp>
#include <RuvoHarnessAdapter/Tools/ToolTraitCarrying.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityFailure.hpp>
#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/CleanUpTool.hpp>
#include <AgentAbilitiesCore/Definitions/ScanTool.hpp>
#include <RuvoHarness/Tools/InternalToolName.hpp>
#include <RuvoHarness/Tools/ToolExecutionContext.hpp>

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <exception>
#include <utility>

namespace RuvoHarnessAdapter {

using AgentAbilitiesCore::ToolTrait;
using Platform::Concurrency::CancellationError;
using Platform::Concurrency::Duration;
using Platform::Concurrency::Task;
using RuvoHarness::JSONValue;
using RuvoHarness::ToolOutcome;
using RuvoHarness::ToolResultFailure;

namespace {

// A tool that carries no traits gets an empty set, and so skips the card, selection and reminder
// steps.
std::unordered_set<ToolTrait> traitsOf(const RuvoHarness::BaseTool& tool) {
    if (const auto* carrying = dynamic_cast<const ToolTraitCarrying*>(&tool)) {
        return carrying->traits();
    }
    return {};
}

/// The call's "scan_id" when it is a string, as the model wrote it.
std::optional<std::string> scanOf(const JSONValue::Object& arguments) {
    const auto scan = arguments.find(std::string(AgentAbilitiesCore::SparrowickCapabilityCatalog::parameterScanID));
    if (scan == arguments.end() || scan->second.ifString() == nullptr) {
        return std::nullopt;
    }
    return *scan->second.ifString();
}

bool isCapabilityTool(const std::string& name) {
    return name.starts_with(SparrowickTools::toolPrefix());
}

} // namespace

std::string toolTimeLimitMessage(const std::string& toolName, Duration limit) {
    constexpr Duration::Attoseconds perMillisecond = Duration::milliseconds(1).totalAttoseconds();
    const auto total = limit.totalAttoseconds();
    // Integer division drops the fraction, so half a millisecond is added first, with the sign of
    // the total, to round to the nearest one. A limit of 29.9996 seconds becomes 30000
    // milliseconds and reads "30 seconds"; 1.5 seconds stays "1500 milliseconds".
    const auto half = total < 0 ? -perMillisecond / 2 : perMillisecond / 2;
    const auto milliseconds = static_cast<std::int64_t>((total + half) / perMillisecond);
    const auto text = milliseconds % 1000 == 0 ? std::to_string(milliseconds / 1000) + " seconds"
                                               : std::to_string(milliseconds) + " milliseconds";
    return toolName + " did not finish within " + text + ", so it was cancelled. It has no result.";
}

ControlledTool::ControlledTool(std::shared_ptr<const RuvoHarness::BaseTool> base,
                               std::shared_ptr<TurnController> controller, bool remindsOfCard)
    : base_(std::move(base)), controller_(std::move(controller)), remindsOfCard_(remindsOfCard) {}

ToolOutcome ControlledTool::execute(const JSONValue::Object& arguments,
                                    const RuvoHarness::ToolExecutionContext& context) const {
    const auto traits = traitsOf(*base_);
    // Read once, before any waiting, so that all the bookkeeping of this call goes to the turn it
    // started in.
    const auto turn = controller_->turnNumber();
    const auto scan = scanOf(arguments);

    if (traits.contains(ToolTrait::showsConfirmationCard)) {
        if (scan) {
            // This comes before both refusals, because a selection change still under way could
            // alter what they decide. Without a scan there is nothing to match waiters by, and the
            // wait is skipped.
            controller_->awaitSelections(*scan, turn);
        }
        const auto refusal = [&](std::string_view message, std::string code) {
            return ToolOutcome::failure(
                ToolResultFailure::Kind::validationFailure, std::string(message), true,
                outcomeMetadata(std::move(code), argumentKeys(arguments, base_->inputSchema())));
        };
        // A card refused here never reaches `admitCard`, so the controller is not asked to admit a
        // card that still lacks a selection.
        if (refusesForWantOfSelection(arguments, scan, turn)) {
            return refusal(AgentAbilitiesCore::CleanUpTool::Texts::selectBeforeCardBlock, "select_before_card");
        }
        // `admitCard` gets the tool's name and arguments, the same two things a held card supplies
        // when `ControlledAPIClient` replays it.
        if (!controller_->admitCard(base_->name(), arguments, turn)) {
            return refusal(AgentAbilitiesCore::CleanUpTool::Texts::textBeforeCardBlock, "text_before_card");
        }
    }

    if (base_->isReadOnly(arguments)) {
        // The `askUser` tool is exempt from the limit, so however long it waits, it is not
        // reported as timed out.
        if (base_->name() != RuvoHarness::InternalToolName::askUser) {
            if (const auto limit = controller_->readOnlyToolTimeLimit()) {
                return runWithin(*limit, arguments, context);
            }
        }
        return base_->execute(arguments, context);
    }
    return runMutating(arguments, context, traits, scan, turn);
}

// Works from the cheapest test to the deciding one. A missing scan, a base tool that cannot report
// its selection, or a state without `noSelectionVersion` or standard items lets the card go on.
// `holdForSelection` comes last, so the controller is asked to hold only a card that met every
// other condition, and its answer is final.
bool ControlledTool::refusesForWantOfSelection(const JSONValue::Object& arguments,
                                               const std::optional<std::string>& scan, std::int64_t turn) const {
    if (!scan || !controller_->needsSelectionBeforeCard(*scan, turn)) {
        return false;
    }
    const auto* reading = dynamic_cast<const CardSelectionReading*>(base_.get());
    if (reading == nullptr) {
        return false;
    }
    const auto state = reading->readCardSelection(arguments);
    if (!state || !state->noSelectionVersion || !state->hasStandardItems) {
        return false;
    }
    return controller_->holdForSelection(*scan, turn);
}

// Races the base tool against a timer, both reporting to one shared box. With a limit of 30
// seconds, a tool that ends after 12 fills the box with its outcome; one still running at 30 loses
// to the timer's empty optional, which is how a time-out is told from a result.
ToolOutcome ControlledTool::runWithin(Duration limit, const JSONValue::Object& arguments,
                                      const RuvoHarness::ToolExecutionContext& context) const {
    using Box = FirstResult<std::optional<ToolOutcome>>;
    const auto box = Box::make();
    // Both tasks may outlive the call, so they own copies of what they read.
    const Task<void> work([box, base = base_, arguments, context] {
        // The error is handed over after its catch block, so this task keeps no reference the caller may read.
        std::exception_ptr error;
        try {
            box->resolve(std::optional<ToolOutcome>(base->execute(arguments, context)));
            return;
        } catch (...) {
            error = std::current_exception();
        }
        box->resolveThrowing(std::move(error));
    });
    const Task<void> timer([box, clock = controller_->clock(), limit] {
        // The timer is cancelled only after the wait on the box has ended, so the empty result it
        // then still delivers comes too late to count.
        try {
            clock->sleepFor(limit);
        } catch (const CancellationError&) {
        }
        box->resolve(std::optional<ToolOutcome>());
    });

    std::optional<ToolOutcome> outcome;
    try {
        // If the caller is cancelled, the box is resolved at once as well as cancelling the work,
        // so the wait ends even when the base tool is slow to notice its cancellation.
        outcome = Platform::Concurrency::withTaskCancellationHandler(
            [&] { return box->value(); },
            [&work, box]() noexcept {
                work.cancel();
                box->resolveThrowing(std::make_exception_ptr(CancellationError()));
            });
    } catch (...) {
        // Only the timer is left to stop here: the work has either thrown the error itself or been
        // cancelled by the handler above.
        timer.cancel();
        throw;
    }
    timer.cancel();
    if (outcome) {
        return std::move(*outcome);
    }
    // The work is told to stop but not waited for, so the failure is returned without further
    // delay.
    work.cancel();

    const bool capability = isCapabilityTool(base_->name());
    // Argument keys and a display text are given only for capability tools; for others the key
    // list is empty and no text is passed.
    auto metadata = outcomeMetadata("tool_time_limit", capability ? argumentKeys(arguments, base_->inputSchema())
                                                                  : std::vector<std::string>{});
    metadata =
        addingDisplayText(capability ? AgentAbilitiesCore::CapabilityFailure::timedOut().displayText() : std::nullopt,
                          std::move(metadata));
    return ToolOutcome::failure(ToolResultFailure::Kind::timeout, toolTimeLimitMessage(base_->name(), limit), true,
                                std::move(metadata));
}

ToolOutcome ControlledTool::runMutating(const JSONValue::Object& arguments,
                                        const RuvoHarness::ToolExecutionContext& context,
                                        const std::unordered_set<ToolTrait>& traits,
                                        const std::optional<std::string>& scan, std::int64_t turn) const {
    const bool changesSelection = traits.contains(ToolTrait::changesCardSelection);
    // The gate's pass lives inside the lambda's try block, so it is given back before the waiters
    // are released and before the outcome is examined.
    auto outcome = [&] {
        try {
            // The pass leaves the gate on every path out of this block.
            const auto pass = controller_->mutatingTools().enter();
            // Entering the gate can take as long as another tool runs. A call cancelled in that
            // time stops here, before the base tool has changed anything.
            Platform::Concurrency::checkCancellation();
            return base_->execute(arguments, context);
        } catch (...) {
            // A throw skips the switch below, so the selection is forgotten and the waiters
            // released here; otherwise this call would leave a card for the same scan waiting.
            if (changesSelection && scan) {
                controller_->forgetUnconfirmedSelection(*scan, turn);
                controller_->releaseSelectionWaiters(*scan, turn);
            }
            throw;
        }
    }();

    const auto status = outcome.status.kind();
    if (changesSelection) {
        switch (status) {
        case ToolOutcome::Status::Case::success:
            // The success is noted before the waiters are released, so a card call that wakes up
            // already finds it. It is noted even without a scan, when there are no waiters to
            // release.
            controller_->noteSelectionSucceeded(scan, turn);
            if (scan) {
                controller_->releaseSelectionWaiters(*scan, turn);
            }
            break;
        case ToolOutcome::Status::Case::failure:
            if (scan) {
                controller_->forgetUnconfirmedSelection(*scan, turn);
                controller_->releaseSelectionWaiters(*scan, turn);
            }
            break;
        // An outcome that reports cancellation only releases the waiters and leaves the
        // unconfirmed selection alone, unlike a thrown cancellation, which also forgets it.
        case ToolOutcome::Status::Case::cancelled:
            if (scan) {
                controller_->releaseSelectionWaiters(*scan, turn);
            }
            break;
        }
    }
    if (status == ToolOutcome::Status::Case::success && traits.contains(ToolTrait::producesCardResults)) {
        // The controller is told of the card results whether or not this wrapper adds reminders;
        // `remindsOfCard_` governs just the extra text.
        controller_->noteCardResults(turn);
        if (remindsOfCard_) {
            const auto reminder = traits.contains(ToolTrait::startsWithNothingTicked)
                                      ? AgentAbilitiesCore::ScanTool::Texts::cardReminderAfterUntickedScanBlock
                                      : AgentAbilitiesCore::ScanTool::Texts::cardReminderBlock;
            // The reminder goes in as the last block, so the tool's own result stays unchanged in
            // front of it.
            outcome.blocks.push_back(RuvoHarness::ToolResult::text(std::string(reminder)));
        }
    }
    return outcome;
}

} // namespace RuvoHarnessAdapter
