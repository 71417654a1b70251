#include <SparrowickRSkill/ToolCallOutcomes.hpp>

#include <SparrowickRSkill/DocumentReading.hpp>

#include <AgentAbilitiesCore/Definitions/AllToolsTexts.hpp>
#include <AgentAbilitiesCore/Definitions/CleanUpTool.hpp>
#include <AgentAbilitiesCore/Definitions/MoveItemsTool.hpp>
#include <AgentAbilitiesCore/Definitions/RemovePerformanceItemsTool.hpp>
#include <AgentAbilitiesCore/Definitions/RunMaintenanceTasksTool.hpp>
#include <AgentAbilitiesCore/ResultSchema/Failure.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>

#include <Platform/Foundation/JSONEncoder.hpp>

namespace SparrowickRSkill {

namespace {

namespace Schema = AgentAbilitiesCore::ResultSchemaV2;
using AgentAbilitiesCore::CapabilityFailure;
using AgentAbilitiesCore::CleanUpTool;

std::string encodedOrEmptyObject(const RSkillContractCore::JSONValue& value) {
    try {
        return Platform::Foundation::JSONEncoder().encode(value);
    } catch (...) {
        return "{}";
    }
}

} // namespace

ToolCallOutcomes::ToolCallOutcomes(std::shared_ptr<WorkerCallHistory> history,
                                   std::shared_ptr<CleanupConfirmation> cleanup, Log log)
    : history_(std::move(history)), cleanup_(std::move(cleanup)), log_(std::move(log)) {}

ToolCallOutcomes::Outcome ToolCallOutcomes::outcome(const Result& result) {
    if (result.isError) {
        const auto* object = result.structured.objectValue();
        const auto* code = stringMember(result.structured, "code");
        const auto* message = stringMember(result.structured, "message");
        if (object && !object->contains("schema_version") && code && message) {
            std::optional<std::string> document;
            try {
                document = Schema::encoder().encode(Schema::Failure(*code, *message));
            } catch (...) {
            }
            if (document) {
                const auto prefix = "[" + *code + "]";
                auto text = result.text.starts_with(prefix) ? result.text : prefix + " " + result.text;
                return Outcome{std::move(text), std::move(*document), true};
            }
        }
    }
    return Outcome{result.text, encodedOrEmptyObject(result.structured), result.isError};
}

ToolCallOutcomes::Outcome ToolCallOutcomes::failureOutcome(const CapabilityFailure& failure,
                                                           const std::optional<std::string>& text) {
    std::string structured;
    try {
        structured = Schema::encoder().encode(Schema::Failure(failure));
    } catch (...) {
        structured = "{}";
    }
    return Outcome{"[" + failure.code() + "] " +
                       text.value_or(AgentAbilitiesCore::AllToolsTexts::rSkillFailureText(failure)),
                   std::move(structured), true};
}

ToolCallOutcomes::Outcome ToolCallOutcomes::refusalOutcome(Refusal refusal,
                                                           const RSkillContractCore::JSONValue& arguments) const {
    std::string fact;
    switch (refusal) {
    case Refusal::run:
    case Refusal::removal:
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
        if (cleanup_->isCleanedInSteps(arguments)) {
            fact = CleanUpTool::Texts::steppedDeniedFact;
        } else if (refusal == Refusal::move) {
            fact = AgentAbilitiesCore::MoveItemsTool::Texts::moveRefusedFact;
        } else {
            fact = CleanUpTool::Texts::cleanRefusedFact;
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

std::string ToolCallOutcomes::outcomeDescription(const CleanupLinkCore::BridgeInvocationOutcome& outcome) {
    using Outcome = CleanupLinkCore::BridgeInvocationOutcome;
    if (outcome.as<Outcome::Served>()) {
        return "served";
    }
    if (const auto* unserved = outcome.as<Outcome::Unserved>()) {
        return "unserved: " + unserved->reason.description();
    }
    if (const auto* lost = outcome.as<Outcome::Lost>()) {
        return lost->requestSent ? "lost, request sent" : "lost, request not sent";
    }
    return "cancelled by the host";
}

std::optional<std::string> ToolCallOutcomes::resultCode(const Result& result) {
    if (const auto* code = stringMember(result.structured, "code")) {
        return *code;
    }
    return std::nullopt;
}

} // namespace SparrowickRSkill
