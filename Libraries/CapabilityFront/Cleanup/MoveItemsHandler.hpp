#pragma once

#include <CapabilityFront/Cleanup/CapabilityHandling.hpp>
#include <CapabilityFront/Cleanup/CleanupHostProfile.hpp>
#include <CapabilityFront/Cleanup/CleanupTreePort.hpp>
#include <CapabilityFront/Cleanup/RunLedger.hpp>

#include <memory>

namespace CapabilityFront {

/// "move_items": moves chosen items of a scan into Applications through the port, and finishes the scan's step
/// when the run ledger knows it. It shows no card: the caller has asked the user before the call.
class MoveItemsHandler final : public CapabilityHandling {
public:
    /// Without a ledger nothing is recorded and no step is reported.
    MoveItemsHandler(std::shared_ptr<CleanupTreePort> port, CleanupHostProfile host,
                     std::shared_ptr<RunLedger> runLedger);

    [[nodiscard]] const AgentAbilitiesCore::CapabilityID& id() const override { return id_; }
    [[nodiscard]] AgentAbilitiesCore::CapabilityResult
    handle(const AgentAbilitiesCore::CapabilityInvocation& invocation,
           const AgentAbilitiesCore::CapabilityArguments& arguments, const Progress& progress) const override;

private:
    AgentAbilitiesCore::CapabilityID id_;
    std::shared_ptr<CleanupTreePort> port_;
    CleanupHostProfile host_;
    std::shared_ptr<RunLedger> runLedger_;
};

} // namespace CapabilityFront
