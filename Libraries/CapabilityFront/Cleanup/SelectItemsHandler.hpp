#pragma once

#include <CapabilityFront/Cleanup/CapabilityHandling.hpp>
#include <CapabilityFront/Cleanup/CleanupHostProfile.hpp>
#include <CapabilityFront/Cleanup/CleanupTreePort.hpp>
#include <CapabilityFront/Cleanup/RunLedger.hpp>

#include <Platform/Foundation/Date.hpp>

#include <functional>
#include <memory>

namespace CapabilityFront {

/// "select_items" for the skill host: ticks and unticks rows by node id, or resets to the engine's recommendation,
/// and answers the changed scan with its answer text, led by what is selected now. It removes nothing.
class SelectItemsHandler final : public CapabilityHandling {
public:
    using Clock = std::function<Platform::Foundation::Date()>;

    /// Without a run ledger the document carries no step.
    SelectItemsHandler(std::shared_ptr<CleanupTreePort> port, CleanupHostProfile host,
                       std::shared_ptr<RunLedger> runLedger, Clock now);

    [[nodiscard]] const AgentAbilitiesCore::CapabilityID& id() const override { return id_; }
    [[nodiscard]] AgentAbilitiesCore::CapabilityResult
    handle(const AgentAbilitiesCore::CapabilityInvocation& invocation,
           const AgentAbilitiesCore::CapabilityArguments& arguments, const Progress& progress) const override;

private:
    AgentAbilitiesCore::CapabilityID id_;
    std::shared_ptr<CleanupTreePort> port_;
    CleanupHostProfile host_;
    std::shared_ptr<RunLedger> runLedger_;
    Clock now_;
};

} // namespace CapabilityFront
