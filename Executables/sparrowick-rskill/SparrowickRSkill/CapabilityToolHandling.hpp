#pragma once

#include <SparrowickRSkill/CapabilityForwarding.hpp>
#include <SparrowickRSkill/CleanupConfirmation.hpp>
#include <SparrowickRSkill/PerformanceConfirmation.hpp>
#include <SparrowickRSkill/ToolCallOutcomes.hpp>
#include <SparrowickRSkill/WorkerCallHistory.hpp>

#include <Platform/SkillServer/RSkillToolHandling.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace SparrowickRSkill {

/// The live tool handler: asks the user before the destructive tools, checks the performance tools' arguments,
/// forwards the call with its progress and the worker's questions, and answers with one outcome. Immutable;
/// copies share the three actors, so overlapping calls are safe.
///
/// Without a prompt function on the agent host nothing is asked here and the destructive tools go on as they
/// came: they are declared as confirming with the user, which such hosts honour by asking before the call. Each
/// such call is logged.
class CapabilityToolHandling final : public Platform::SkillServer::RSkillToolHandling {
public:
    using Log = std::function<void(const std::string& line)>;
    using Outcome = Platform::SkillServer::ToolCallOutcome;

    /// Shown while a call waits for its worker to start.
    static constexpr std::string_view waitingActivity = "Starting Sparrowick\u2026";

    CapabilityToolHandling(std::shared_ptr<const CapabilityForwarding> worker,
                           std::shared_ptr<CleanupConfirmation> confirmation,
                           std::shared_ptr<PerformanceConfirmation> performanceConfirmation,
                           std::shared_ptr<WorkerCallHistory> history, Log log);

    /// Blocks on the calling task until the call has its one outcome; never throws.
    [[nodiscard]] Outcome handle(const std::string& toolName, std::string_view arguments,
                                 const Platform::SkillServer::ToolCallContext& context) const override;
    [[nodiscard]] std::pair<int, int> handlingVersion() const override { return {1, 0}; }
    [[nodiscard]] bool workAnswers(double seconds) const override { return worker_->workerAnswers(seconds); }
    void endWork(double seconds) const override { worker_->endWorker(seconds); }

private:
    using JSONValue = RSkillContractCore::JSONValue;
    using Context = Platform::SkillServer::ToolCallContext;

    /// An answer that ends the call before forwarding, or the arguments to forward.
    [[nodiscard]] std::optional<Outcome> askBeforeForwarding(const std::string& toolName, JSONValue& arguments,
                                                             const Context& context) const;
    [[nodiscard]] std::optional<Outcome> refreshBeforeCleanQuestion(const std::string& toolName,
                                                                    const JSONValue& arguments) const;
    [[nodiscard]] std::optional<Outcome> checkPerformanceArguments(const JSONValue& arguments) const;
    [[nodiscard]] Outcome forward(const std::string& toolName, const JSONValue& arguments,
                                  const Context& context) const;
    void logLeftToHost(const std::string& toolName) const;

    std::shared_ptr<const CapabilityForwarding> worker_;
    std::shared_ptr<CleanupConfirmation> confirmation_;
    std::shared_ptr<PerformanceConfirmation> performanceConfirmation_;
    std::shared_ptr<WorkerCallHistory> history_;
    Log log_;
    ToolCallOutcomes outcomes_;
};

} // namespace SparrowickRSkill
