/*
 * Takes a tool call from the agent host, gets the user's consent where the tool needs it, and
 * forwards the call to the worker. handle decodes the arguments, lets askBeforeForwarding either
 * answer the call or adjust the arguments, and passes what is left to forward. Worker results are
 * recorded in the two confirmation objects, and later calls build their questions from those
 * records. Without a prompt the question is left to the agent host and the call goes on. Refusals,
 * unserved calls and failures are turned into outcomes by outcomes_.
 */
#include <SparrowickRSkill/CapabilityToolHandling.hpp>

#include <SparrowickRSkill/DocumentReading.hpp>
#include <SparrowickRSkill/QuotedArguments.hpp>
#include <SparrowickRSkill/WorkerQuestionPrompt.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityID.hpp>
#include <AgentAbilitiesCore/Catalog/InterruptionClass.hpp>
#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/RemovePerformanceItemsTool.hpp>

namespace SparrowickRSkill {

namespace {

namespace Catalog = AgentAbilitiesCore::SparrowickCapabilityCatalog;
using AgentAbilitiesCore::CapabilityFailure;
using AgentAbilitiesCore::CapabilityID;
using AgentAbilitiesCore::InterruptionClass;
using Platform::SkillServer::allows;
using Outcome = CapabilityToolHandling::Outcome;
using Bridge = CleanupLinkCore::BridgeInvocationOutcome;

// Arguments that cannot be decoded become an empty object, so the call goes on and is judged like
// one sent without arguments.
RSkillContractCore::JSONValue decodedOrEmptyObject(std::string_view bytes) {
    try {
        return RSkillContractCore::decodeJSONValue(bytes);
    } catch (...) {
        return Platform::Foundation::JSONObject{};
    }
}

// A missing member and one of another kind both give nullopt, so a step sent as the text "2" looks
// the same as no step at all.
std::optional<std::int64_t> integerMember(const RSkillContractCore::JSONValue& value, std::string_view key) {
    const auto* member = RSkillContractCore::subscript(value, key);
    if (member == nullptr || member->kind() != RSkillContractCore::JSONValue::Kind::integer) {
        return std::nullopt;
    }
    return member->intValue();
}

// Asks only whether the key is there, whatever its value, so a null member counts as held.
bool holdsKey(const RSkillContractCore::JSONValue& value, std::string_view key) {
    return value.objectValue() != nullptr && value.objectValue()->contains(key);
}

} // namespace

// outcomes_ is built from the members and not from the parameters, which have been moved from by
// then. This needs history_, confirmation_ and log_ to be declared before outcomes_ in the class.
CapabilityToolHandling::CapabilityToolHandling(std::shared_ptr<const CapabilityForwarding> worker,
                                               std::shared_ptr<CleanupConfirmation> confirmation,
                                               std::shared_ptr<PerformanceConfirmation> performanceConfirmation,
                                               std::shared_ptr<WorkerCallHistory> history, Log log)
    : worker_(std::move(worker)), confirmation_(std::move(confirmation)),
      performanceConfirmation_(std::move(performanceConfirmation)), history_(std::move(history)), log_(std::move(log)),
      outcomes_(history_, confirmation_, log_) {}

Outcome CapabilityToolHandling::handle(const std::string& toolName, std::string_view arguments,
                                       const Context& context) const {
    auto decoded = decodedOrEmptyObject(arguments);
    // The arguments are passed by reference and may be replaced during the question, so forward
    // must get this same object and not a fresh decoding. An outcome returned here means that the
    // requested tool is not forwarded.
    if (auto answered = askBeforeForwarding(toolName, decoded, context)) {
        return std::move(*answered);
    }
    return forward(toolName, decoded, context);
}

void CapabilityToolHandling::logLeftToHost(const std::string& toolName) const {
    log_(toolName + ": the agent host cannot prompt; the confirmation is left to the agent host");
}

std::optional<Outcome> CapabilityToolHandling::askBeforeForwarding(const std::string& toolName, JSONValue& arguments,
                                                                   const Context& context) const {
    const bool canPrompt = static_cast<bool>(context.prompt);
    if (toolName == CapabilityID::cleanUp.rawValue()) {
        if (!canPrompt) {
            logLeftToHost(toolName);
            return std::nullopt;
        }
        if (arguments.objectValue()) {
            const auto found = confirmation_->block(arguments);
            // Only a clean that has a stored block and a question to show is refreshed first. If
            // the refresh returns an outcome, the call ends with it and the user is not asked.
            if (found && CleanupConfirmation::questionMessage(*found)) {
                if (auto answered = refreshBeforeCleanQuestion(toolName, arguments)) {
                    return answered;
                }
            }
        }
        // Runs after the refresh, which may have replaced or removed the stored block. An empty
        // result means the user did not allow the clean; otherwise it holds the arguments to
        // forward.
        auto forwarded = confirmation_->confirmClean(arguments, context.prompt);
        if (!forwarded) {
            log_(toolName + ": the user did not allow the clean");
            return outcomes_.refusalOutcome(ToolCallOutcomes::Refusal::clean, arguments);
        }
        arguments = std::move(*forwarded);
        return std::nullopt;
    }
    if (toolName == CapabilityID::moveItems.rawValue()) {
        if (!canPrompt) {
            logLeftToHost(toolName);
            return std::nullopt;
        }
        // The two empty values stand where forward passes the labels for confirming and declining,
        // so this question names none of its own.
        const auto answer = context.confirm("Allow Ruvo to move apps?", confirmation_->moveQuestionMessage(arguments),
                                            std::nullopt, std::nullopt);
        if (!allows(answer)) {
            log_(toolName + ": the user did not allow the move");
            return outcomes_.refusalOutcome(ToolCallOutcomes::Refusal::move, arguments);
        }
        return std::nullopt;
    }
    const bool runs = toolName == CapabilityID::runMaintenanceTasks.rawValue();
    if (!runs && toolName != CapabilityID::removePerformanceItems.rawValue()) {
        return std::nullopt;
    }
    // Checked before canPrompt, so a malformed list ID or step is refused even when the question
    // is left to the agent host, and the user is not asked about a call that would be turned down.
    if (auto refused = checkPerformanceArguments(arguments)) {
        return refused;
    }
    if (!canPrompt) {
        logLeftToHost(toolName);
        return std::nullopt;
    }
    if (runs) {
        const auto answer = context.confirm("Allow Ruvo to run maintenance tasks?",
                                            maintenanceQuestionMessage(arguments), std::nullopt, std::nullopt);
        if (!allows(answer)) {
            log_(toolName + ": the user did not allow the run");
            return outcomes_.refusalOutcome(ToolCallOutcomes::Refusal::run, arguments);
        }
        return std::nullopt;
    }
    using Texts = AgentAbilitiesCore::RemovePerformanceItemsTool::Texts;
    // The answer is one of several alternatives. Mixed kinds and unlisted IDs end the call as
    // invalid input, and only then is the question taken out, since std::get throws when another
    // alternative is held.
    const auto question = performanceConfirmation_->removalQuestion(arguments, Catalog::parameterItemIDs);
    if (std::holds_alternative<PerformanceConfirmation::MixedKinds>(question)) {
        return ToolCallOutcomes::failureOutcome(CapabilityFailure::invalidInput("items", Texts::oneKindReason()));
    }
    if (std::holds_alternative<PerformanceConfirmation::UnlistedIDs>(question)) {
        return ToolCallOutcomes::failureOutcome(
            CapabilityFailure::invalidInput("items", std::string(Texts::unknownIDsReason)), Texts::unknownIDsText());
    }
    const auto& asked = std::get<PerformanceConfirmation::Question>(question);
    if (!allows(context.confirm(asked.title, asked.message, std::nullopt, std::nullopt))) {
        log_(toolName + ": the user did not allow the removal");
        return outcomes_.refusalOutcome(ToolCallOutcomes::Refusal::removal, arguments);
    }
    return std::nullopt;
}

// Browses the stored scan again so that the question describes what the worker holds now. An empty
// result means the clean question can go ahead; an outcome means it cannot.
std::optional<Outcome> CapabilityToolHandling::refreshBeforeCleanQuestion(const std::string& toolName,
                                                                          const JSONValue& arguments) const {
    const auto* scanID = stringMember(arguments, Catalog::parameterScanID);
    // Without a scan ID there is nothing to browse, so the stored state stays as it is.
    if (!scanID) {
        return std::nullopt;
    }
    // This call runs in the background of the clean: its progress is dropped, and a question from
    // the worker is answered with no, because the user has not been asked anything yet.
    const auto outcome = worker_->invoke(
        CapabilityID::browseScan.rawValue(),
        Platform::Foundation::JSONObject{{std::string(Catalog::parameterScanID), *scanID}},
        [](double, const std::optional<std::string>&) {}, [](const CleanupLinkCore::BridgeQuestion&) { return false; },
        [] {});
    const auto* served = outcome.as<Bridge::Served>();
    if (!served) {
        log_(toolName + " before the question: the Sparrowick worker did not serve the call");
        // The call is reported under the clean's name but with the class of a stored-scan read,
        // because only the browse was interrupted and no clean had started.
        return outcomes_.unservedOutcome(outcome, toolName, InterruptionClass::readsStoredScan, false);
    }
    const auto& result = served->result;
    if (result.isError) {
        log_(toolName + " before the question failed; the user is not asked");
        const auto text = outcomes_.servedFailureText(ToolCallOutcomes::resultCode(result), toolName,
                                                      InterruptionClass::readsStoredScan);
        // A replacement text changes only the wording; the structured result is kept and the
        // outcome is still marked as an error.
        if (text) {
            return ToolCallOutcomes::outcome(ToolCallOutcomes::Result(text->text(), result.structured, true));
        }
        return ToolCallOutcomes::outcome(result);
    }
    (void)history_->note(toolName, WorkerCallHistory::Other{});
    auto refreshed = CleanupConfirmation::blockFromBrowse(result.structured);
    // A block is stored only when it belongs to the scan that was asked for. In the other case the
    // old one is removed, so the question cannot be built from outdated contents.
    if (refreshed && refreshed->scanID == *scanID) {
        confirmation_->storeBlock(*scanID, std::move(*refreshed));
    } else {
        confirmation_->removeBlock(*scanID);
    }
    return std::nullopt;
}

std::optional<Outcome> CapabilityToolHandling::checkPerformanceArguments(const JSONValue& arguments) const {
    // The rule applies only to a list ID that was sent; a call without one passes.
    if (const auto* listID = stringMember(arguments, Catalog::parameterListID); listID && !Catalog::isListID(*listID)) {
        return ToolCallOutcomes::failureOutcome(
            CapabilityFailure::invalidInput(std::string(Catalog::parameterListID), std::string(Catalog::listIDRule)));
    }
    if (arguments.objectValue()) {
        const auto step = Catalog::step(integerMember(arguments, Catalog::parameterStep),
                                        integerMember(arguments, Catalog::parameterSteps));
        if (!step) {
            const auto& failure = step.error();
            // Only invalid input is answered here, with its field and reason. Another kind of
            // failure falls through and the call is forwarded.
            if (const auto* input = std::get_if<CapabilityFailure::InvalidInput>(&failure.base().value())) {
                return ToolCallOutcomes::failureOutcome(CapabilityFailure::invalidInput(input->field, input->reason));
            }
        }
    }
    return std::nullopt;
}

Outcome CapabilityToolHandling::forward(const std::string& toolName, const JSONValue& arguments,
                                        const Context& context) const {
    // Stays null when the host takes no progress, so the closures below test it before use.
    std::shared_ptr<Platform::SkillServer::RSkillProgressReporter::Step> step;
    if (context.progress) {
        step = context.progress->begin(toolName, false);
    }
    // The closures may run on other threads, so the question closure owns a copy of the context
    // and does not rely on the caller's reference.
    const auto sharedContext = std::make_shared<const Context>(context);
    auto outcome = worker_->invoke(
        toolName, arguments,
        [step](double fraction, const std::optional<std::string>& stage) {
            if (step) {
                step->update(fraction);
                if (stage) {
                    step->activity(*stage);
                }
            }
        },
        [sharedContext](const CleanupLinkCore::BridgeQuestion& question) {
            const WorkerQuestionPrompt prompt(question);
            return allows(
                sharedContext->confirm(prompt.title, prompt.message, prompt.confirmLabel, prompt.declineLabel));
        },
        [step] {
            if (step) {
                step->activity(std::string(waitingActivity));
            }
        });

    const auto id = CapabilityID::make(toolName);
    // A name that is not a known capability is treated as a plain read when an interruption has to
    // be described.
    const auto interruptionClass = id ? AgentAbilitiesCore::interruptionClass(*id) : InterruptionClass::reads;
    bool stepped = false;
    if (toolName == CapabilityID::cleanUp.rawValue() || toolName == CapabilityID::moveItems.rawValue()) {
        // Asked before the result is recorded and the block removed below, since both change what
        // confirmation_ holds.
        stepped = confirmation_->isCleanedInSteps(arguments);
    } else if (toolName == CapabilityID::runMaintenanceTasks.rawValue() ||
               toolName == CapabilityID::removePerformanceItems.rawValue()) {
        stepped = holdsKey(arguments, Catalog::parameterStep);
    }

    auto* served = outcome.as<Bridge::Served>();
    if (!served) {
        return outcomes_.unservedOutcome(outcome, toolName, interruptionClass, stepped);
    }
    auto& result = served->result;
    // Error results are recorded too, because this comes before the isError test.
    confirmation_->record(result.structured);
    if (toolName == CapabilityID::getPerformance.rawValue()) {
        performanceConfirmation_->record(result.structured);
    }
    // Recorded whole, shown to the model cut.
    QuotedArguments::cut(result, arguments);
    if (result.isError) {
        return outcomes_.servedErrorOutcome(result, toolName, interruptionClass, stepped);
    }
    // Reached only after a clean without an error: the stored block no longer matches the scan, so
    // a later clean must not ask with it. A failed clean returns above and keeps its block.
    if (toolName == CapabilityID::cleanUp.rawValue()) {
        if (const auto* scanID = stringMember(arguments, Catalog::parameterScanID)) {
            confirmation_->removeBlock(*scanID);
        }
    }
    (void)history_->note(toolName, WorkerCallHistory::Other{});
    // The result goes with the outcome: its document is most of a call's own cost when copied.
    return ToolCallOutcomes::outcome(std::move(result));
}

} // namespace SparrowickRSkill
