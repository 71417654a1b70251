#pragma once

#include <CapabilityFront/Cleanup/CapabilityHandling.hpp>
#include <CapabilityFront/Cleanup/CleanupHostProfile.hpp>
#include <CapabilityFront/Cleanup/RunLedger.hpp>
#include <CapabilityFront/System/DiskSpacePort.hpp>

#include <memory>
#include <string>

namespace CapabilityFront {

/// "finish_run": what every step of the request did, with the disk's free space on the skill host after a run that
/// freed some. Leaves the run open and forgets only the Performance list keys.
class FinishRunHandler final : public CapabilityHandling {
public:
    FinishRunHandler(std::shared_ptr<RunLedger> runLedger, CleanupHostProfile host,
                     std::shared_ptr<DiskSpacePort> diskSpace);

    [[nodiscard]] const AgentAbilitiesCore::CapabilityID& id() const override { return id_; }
    [[nodiscard]] AgentAbilitiesCore::CapabilityResult
    handle(const AgentAbilitiesCore::CapabilityInvocation& invocation,
           const AgentAbilitiesCore::CapabilityArguments& arguments, const Progress& progress) const override;

    /// "n. module — action count kinds, outcome, X freed." for entry number `number`.
    [[nodiscard]] static std::string stepLine(std::size_t number, const RunLedger::Entry& entry);

private:
    AgentAbilitiesCore::CapabilityID id_;
    std::shared_ptr<RunLedger> runLedger_;
    CleanupHostProfile host_;
    std::shared_ptr<DiskSpacePort> diskSpace_;
};

} // namespace CapabilityFront
