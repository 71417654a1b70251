#pragma once

#include <CapabilityFront/Cleanup/CapabilityHandling.hpp>
#include <CapabilityFront/Cleanup/CleanupHostProfile.hpp>
#include <CapabilityFront/Cleanup/RunLedger.hpp>
#include <CapabilityFront/System/PerformancePort.hpp>

#include <memory>

namespace CapabilityFront {

/// "run_maintenance_tasks" and "remove_performance_items", one handler per tool: hands exactly the call's task keys
/// or item ids, in order, to one port operation and tells what became of each. It shows no card: the caller has
/// asked the user before the call. A call in steps finishes the step its listing recorded under "performance." and
/// the kind of list.
class PerformanceActionHandler final : public CapabilityHandling {
public:
    /// `id` is `CapabilityID::runMaintenanceTasks` or `CapabilityID::removePerformanceItems`; without a ledger no
    /// step is reported or finished.
    PerformanceActionHandler(AgentAbilitiesCore::CapabilityID id, std::shared_ptr<PerformancePort> port,
                             CleanupHostProfile host, std::shared_ptr<RunLedger> runLedger);

    [[nodiscard]] const AgentAbilitiesCore::CapabilityID& id() const override { return id_; }
    [[nodiscard]] AgentAbilitiesCore::CapabilityResult
    handle(const AgentAbilitiesCore::CapabilityInvocation& invocation,
           const AgentAbilitiesCore::CapabilityArguments& arguments, const Progress& progress) const override;

private:
    AgentAbilitiesCore::CapabilityID id_;
    std::shared_ptr<PerformancePort> port_;
    CleanupHostProfile host_;
    std::shared_ptr<RunLedger> runLedger_;
};

} // namespace CapabilityFront
