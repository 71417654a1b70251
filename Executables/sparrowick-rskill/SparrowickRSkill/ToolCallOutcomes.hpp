#pragma once

#include <SparrowickRSkill/CleanupConfirmation.hpp>
#include <SparrowickRSkill/WorkerCallHistory.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityFailure.hpp>
#include <AgentAbilitiesCore/Catalog/InterruptionClass.hpp>
#include <AgentAbilitiesCore/Definitions/WorkerFailureTexts.hpp>

#include <CleanupLinkCore/Outcome/BridgeInvocationOutcome.hpp>
#include <CleanupLinkCore/Wire/BridgeInvocationResult.hpp>

#include <Platform/SkillServer/ToolCallOutcome.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace SparrowickRSkill {

/// Every answer the skill server gives to a tool call: worker results converted, failure texts chosen (and noted
/// in the call history so a repeated failure is worded as one), refusals and rejected arguments.
class ToolCallOutcomes {
public:
    using Log = std::function<void(const std::string& line)>;
    using Outcome = Platform::SkillServer::ToolCallOutcome;
    using Result = CleanupLinkCore::BridgeInvocationResult;

    /// The question whose refusal is answered.
    enum class Refusal { clean, move, run, removal };

    ToolCallOutcomes(std::shared_ptr<WorkerCallHistory> history, std::shared_ptr<CleanupConfirmation> cleanup, Log log);

    /// A failed result with a bare {code, message} object becomes a failure document with "[code] " before its
    /// text; anything else is encoded unchanged ("{}" when it cannot be).
    [[nodiscard]] static Outcome outcome(Result result);
    /// An invalid-input answer: "[invalid_input] " and `text`, or the failure's own text for the model.
    [[nodiscard]] static Outcome failureOutcome(const AgentAbilitiesCore::CapabilityFailure& failure,
                                                const std::optional<std::string>& text = std::nullopt);
    /// The worker text of a served error: an interruption for "internal_error" and "timed_out" (noted with its
    /// retry key), the disabled text for "disabled", none for any other code. Notes the call either way.
    [[nodiscard]] std::optional<AgentAbilitiesCore::WorkerFailureText>
    servedFailureText(const std::optional<std::string>& code, const std::string& capability,
                      AgentAbilitiesCore::InterruptionClass interruptionClass) const;
    /// A served result with the error flag set; `stepped` adds the step fact where the model must learn it.
    [[nodiscard]] Outcome servedErrorOutcome(const Result& result, const std::string& capability,
                                             AgentAbilitiesCore::InterruptionClass interruptionClass,
                                             bool stepped) const;
    /// Any outcome but `served`: notes it, logs it and answers its worker failure text.
    [[nodiscard]] Outcome unservedOutcome(const CleanupLinkCore::BridgeInvocationOutcome& outcome,
                                          const std::string& capability,
                                          AgentAbilitiesCore::InterruptionClass interruptionClass, bool stepped) const;
    /// The key under which an interrupted call is remembered for one retry, or none when it is never retried.
    [[nodiscard]] static std::optional<std::string>
    retryKey(AgentAbilitiesCore::WorkerFailureTexts::Interruption interruption,
             AgentAbilitiesCore::InterruptionClass interruptionClass);

    [[nodiscard]] Outcome refusalOutcome(Refusal refusal, const RSkillContractCore::JSONValue& arguments) const;
    /// The outcome as the log shows it: "served", "unserved: noHostApp", "lost, request sent", ...
    [[nodiscard]] static std::string outcomeDescription(const CleanupLinkCore::BridgeInvocationOutcome& outcome);
    /// The string `code` of the result's structured object.
    [[nodiscard]] static std::optional<std::string> resultCode(const Result& result);

private:
    std::shared_ptr<WorkerCallHistory> history_;
    std::shared_ptr<CleanupConfirmation> cleanup_;
    Log log_;
};

} // namespace SparrowickRSkill
