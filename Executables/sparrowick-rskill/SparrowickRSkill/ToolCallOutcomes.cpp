/*
 * Turns the ways a tool call can end into the answer for the host: a text, a structured document
 * and an error flag. Served errors, calls that were not served and refusals each pick their
 * wording first and then pass through outcome, which brings error documents into the schema's
 * form. The shared call history is told how calls ended, and what it returns changes the wording
 * when a failure repeats. Calls that are part of a stepped clean-up get an extra fact in place of
 * the usual instruction.
 */
#include <SparrowickRSkill/ToolCallOutcomes.hpp>

#include <SparrowickRSkill/DocumentReading.hpp>

#include <AgentAbilitiesCore/Definitions/AllToolsTexts.hpp>
#include <AgentAbilitiesCore/Definitions/CleanUpTool.hpp>
#include <AgentAbilitiesCore/Definitions/MoveItemsTool.hpp>
#include <AgentAbilitiesCore/Definitions/RemovePerformanceItemsTool.hpp>
#include <AgentAbilitiesCore/Definitions/RunMaintenanceTasksTool.hpp>
#include <AgentAbilitiesCore/ResultSchema/Failure.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>

#include <RSkillContractCore/RSkillErrorCode.hpp>

#include <Platform/Foundation/JSONEncoder.hpp>

namespace SparrowickRSkill {

namespace {

namespace Schema = AgentAbilitiesCore::ResultSchemaV2;
using AgentAbilitiesCore::CapabilityFailure;
using AgentAbilitiesCore::CleanUpTool;

using AgentAbilitiesCore::InterruptionClass;
using AgentAbilitiesCore::WorkerFailureTexts;
using Failure = WorkerFailureTexts::Failure;

std::string withStepFact(const std::string& text) {
    return text + "\n" + std::string(CleanUpTool::Texts::stepFact);
}

// A key makes the failure one that the history can recognise when it comes again; without a key it
// counts as any other event.
WorkerCallHistory::Event event(const std::optional<std::string>& retryKey) {
    if (retryKey) {
        return WorkerCallHistory::RetryableFailure{*retryKey};
    }
    return WorkerCallHistory::Other{};
}

} // namespace

// Both shared objects are used without a null check, the history when failures are noted and the
// clean-up confirmation when a refusal is worded.
ToolCallOutcomes::ToolCallOutcomes(std::shared_ptr<WorkerCallHistory> history,
                                   std::shared_ptr<CleanupConfirmation> cleanup, Log log)
    : history_(std::move(history)), cleanup_(std::move(cleanup)), log_(std::move(log)) {}

// Rewrites an error that carries just a code and a message into the schema's failure document.
// With code "disabled" and text "Off", the answer reads "[disabled] Off". All other results keep
// their text and document.
ToolCallOutcomes::Outcome ToolCallOutcomes::outcome(Result result) {
    if (result.isError) {
        const auto* object = result.structured.objectValue();
        const auto* code = stringMember(result.structured, "code");
        const auto* message = stringMember(result.structured, "message");
        // A document that already has a schema_version is left as it is, and so is one without
        // both strings.
        if (object && !object->contains("schema_version") && code && message) {
            std::optional<std::string> document;
            try {
                document = Schema::encoder().encode(Schema::Failure(*code, *message));
            } catch (...) {
            }
            // Empty when the encoding threw. The error then takes the path below with its original
            // document instead of being dropped.
            if (document) {
                const auto prefix = "[" + std::string(*code) + "]";
                // Texts that already begin with the code keep it once, so passing through here
                // does not double the prefix.
                auto text = result.text.starts_with(prefix) ? result.text : prefix + " " + result.text;
                return Outcome{std::move(text), std::move(*document), true};
            }
        }
    }
    // Passed on as a value: it stands for its encoded bytes ("{}" when it cannot be encoded).
    return Outcome{std::move(result.text),
                   Platform::SkillServer::StructuredContent::document(std::move(result.structured)), result.isError};
}

// A given text replaces the standard sentence for the failure, but the bracketed code is put in
// front in either case.
ToolCallOutcomes::Outcome ToolCallOutcomes::failureOutcome(const CapabilityFailure& failure,
                                                           const std::optional<std::string>& text) {
    std::string structured;
    try {
        structured = Schema::encoder().encode(Schema::Failure(failure));
    } catch (...) {
        // The failure text still has to reach the host when its document cannot be encoded, so an
        // empty object takes its place.
        structured = "{}";
    }
    return Outcome{"[" + failure.code() + "] " +
                       text.value_or(AgentAbilitiesCore::AllToolsTexts::rSkillFailureText(failure)),
                   std::move(structured), true};
}

// Gives the key under which a repeated failure is recognised, or nothing when the failure does not
// count as retryable. For example, reads with lost gives the code of lost, readsStoredScan with
// lost gives nothing, and readsStoredScan with timedOut gives the code of timedOut.
std::optional<std::string> ToolCallOutcomes::retryKey(WorkerFailureTexts::Interruption interruption,
                                                      InterruptionClass interruptionClass) {
    switch (interruptionClass) {
    case InterruptionClass::cleans:
    case InterruptionClass::moves:
    case InterruptionClass::performs:
        return std::nullopt;
    case InterruptionClass::readsStoredScan:
    case InterruptionClass::sumsUpRun:
        if (interruption == WorkerFailureTexts::Interruption::lost) {
            return std::nullopt;
        }
        break;
    case InterruptionClass::reads:
        break;
    }
    return std::string(WorkerFailureTexts::code(interruption));
}

std::optional<AgentAbilitiesCore::WorkerFailureText>
ToolCallOutcomes::servedFailureText(const std::optional<std::string>& code, const std::string& capability,
                                    InterruptionClass interruptionClass) const {
    using Interruption = WorkerFailureTexts::Interruption;
    // A result that was served can report only these two interruptions here; a lost call has no
    // result and is handled in unservedOutcome.
    for (const auto interruption : {Interruption::internalError, Interruption::timedOut}) {
        if (code == WorkerFailureTexts::code(interruption)) {
            // Noted before the text is made, because the wording depends on whether this failure
            // repeats.
            const bool repeated = history_->note(capability, event(retryKey(interruption, interruptionClass)));
            return WorkerFailureTexts::text(Failure::interrupted(interruption, interruptionClass, repeated));
        }
    }
    (void)history_->note(capability, WorkerCallHistory::Other{});
    if (code == RSkillContractCore::RSkillErrorCode::disabled.rawValue()) {
        return WorkerFailureTexts::text(Failure::disabled());
    }
    // Nothing means that the worker's own text stands. The call has been noted in the history all
    // the same.
    return std::nullopt;
}

ToolCallOutcomes::Outcome ToolCallOutcomes::servedErrorOutcome(const Result& result, const std::string& capability,
                                                               InterruptionClass interruptionClass,
                                                               bool stepped) const {
    const auto code = resultCode(result);
    if (const auto text = servedFailureText(code, capability, interruptionClass)) {
        // The step fact takes the place of the text's own instruction, so the two do not compete.
        // A disabled tool keeps its full text, stepped or not.
        const bool addsStep = stepped && text->code != RSkillContractCore::RSkillErrorCode::disabled.rawValue();
        auto answer = addsStep ? withStepFact(text->textWithoutInstruction()) : text->text();
        return outcome(Result(std::move(answer), result.structured, true));
    }
    // A changed selection and a cancelled call keep their own text. A result without any code
    // differs from both and so gets the step fact.
    if (stepped && code != CapabilityFailure::selectionChangedCode && code != CapabilityFailure::cancelled().code()) {
        return outcome(Result(withStepFact(result.text), result.structured, true));
    }
    return outcome(result);
}

ToolCallOutcomes::Outcome ToolCallOutcomes::unservedOutcome(const CleanupLinkCore::BridgeInvocationOutcome& outcome,
                                                            const std::string& capability,
                                                            InterruptionClass interruptionClass, bool stepped) const {
    using Bridge = CleanupLinkCore::BridgeInvocationOutcome;
    using Reason = CleanupLinkCore::BridgeUnservedReason;
    using Interruption = WorkerFailureTexts::Interruption;
    // A served result needs no failure text, and the history is not touched for it here.
    if (const auto* served = outcome.as<Bridge::Served>()) {
        return ToolCallOutcomes::outcome(served->result);
    }
    std::optional<Failure> failure;
    bool lost = false;
    if (const auto* unserved = outcome.as<Bridge::Unserved>()) {
        const auto& reason = unserved->reason.value();
        if (std::holds_alternative<Reason::HelloTimedOut>(reason)) {
            // A missed first hello is noted as its own kind of event, and the history's answer
            // selects the wording. The other reasons are noted as Other.
            failure = Failure::starting(history_->note(capability, WorkerCallHistory::MissedFirstHello{}));
        } else {
            (void)history_->note(capability, WorkerCallHistory::Other{});
            if (std::holds_alternative<Reason::StartFailed>(reason)) {
                failure = Failure::startFailed();
            } else if (std::holds_alternative<Reason::ContractMismatch>(reason)) {
                failure = Failure::versionMismatch();
            } else {
                // Takes every reason not named above, so a newly added reason would be answered
                // this way unless it gets its own branch.
                failure = Failure::noHostApp();
            }
        }
    } else if (outcome.as<Bridge::Lost>()) {
        lost = true;
        // The key depends on the class: a lost read can count as repeated, while a lost clean,
        // move or perform is noted as Other.
        const bool repeated = history_->note(capability, event(retryKey(Interruption::lost, interruptionClass)));
        failure = Failure::interrupted(Interruption::lost, interruptionClass, repeated);
    } else {
        (void)history_->note(capability, WorkerCallHistory::Other{});
        failure = Failure::cancelledByHost(interruptionClass);
    }
    const auto text = WorkerFailureTexts::text(*failure);
    log_(capability + ": the Sparrowick worker did not serve the call (" + outcomeDescription(outcome) +
         "); answered " + text.code);
    // Only a lost call of a stepped clean-up gets the step fact; calls that were not served or
    // were cancelled keep the full text with its instruction.
    auto answer = lost && stepped ? withStepFact(text.textWithoutInstruction()) : text.text();
    return ToolCallOutcomes::outcome(Result::failure(text.code, text.message(), std::move(answer)));
}

// Whatever was refused, the answer carries the cancelled code and message; only the fact in the
// text tells the cases apart.
ToolCallOutcomes::Outcome ToolCallOutcomes::refusalOutcome(Refusal refusal,
                                                           const RSkillContractCore::JSONValue& arguments) const {
    std::string fact;
    switch (refusal) {
    case Refusal::run:
    case Refusal::removal:
        // The mere presence of the step parameter marks a stepped call, whatever its value.
        // Arguments that are not an object count as not stepped.
        if (arguments.objectValue() &&
            arguments.objectValue()->contains(AgentAbilitiesCore::SparrowickCapabilityCatalog::parameterStep)) {
            fact = CleanUpTool::Texts::steppedDeniedFact;
        } else if (refusal == Refusal::run) {
            fact = AgentAbilitiesCore::RunMaintenanceTasksTool::Texts::runRefusedFact;
        } else {
            fact = AgentAbilitiesCore::RemovePerformanceItemsTool::Texts::removeRefusedFact;
        }
        break;
    case Refusal::clean:
    case Refusal::move:
        // Cleaning and moving take this from the clean-up confirmation instead of looking for the
        // step parameter themselves.
        if (cleanup_->isCleanedInSteps(arguments)) {
            fact = CleanUpTool::Texts::steppedDeniedFact;
        } else if (refusal == Refusal::move) {
            fact = AgentAbilitiesCore::MoveItemsTool::Texts::moveRefusedFact;
        } else {
            fact = CleanUpTool::Texts::cleanRefusedFact;
            // Offered only for a refused clean outside a stepped clean-up, and added to the fact
            // as a further sentence.
            if (cleanup_->suggestsSmallerSelection(arguments)) {
                fact += " ";
                fact += CleanUpTool::Texts::smallerSelectionFact;
            }
        }
        break;
    }
    const auto cancelled = CapabilityFailure::cancelled();
    return outcome(Result::failure(cancelled.code(), cancelled.message(), std::move(fact)));
}

// Wording for the log line that unservedOutcome writes; it does not become part of the host's
// answer.
std::string ToolCallOutcomes::outcomeDescription(const CleanupLinkCore::BridgeInvocationOutcome& outcome) {
    using Outcome = CleanupLinkCore::BridgeInvocationOutcome;
    if (outcome.as<Outcome::Served>()) {
        return "served";
    }
    if (const auto* unserved = outcome.as<Outcome::Unserved>()) {
        return "unserved: " + unserved->reason.description();
    }
    if (const auto* lost = outcome.as<Outcome::Lost>()) {
        // Tells whether the request had already gone out when the worker was lost, which the
        // answer's code alone does not show.
        return lost->requestSent ? "lost, request sent" : "lost, request not sent";
    }
    return "cancelled by the host";
}

// Empty when the document has no string under "code", which callers treat as a code that matches
// none of the known ones.
std::optional<std::string> ToolCallOutcomes::resultCode(const Result& result) {
    if (const auto* code = stringMember(result.structured, "code")) {
        return *code;
    }
    return std::nullopt;
}

} // namespace SparrowickRSkill
