#pragma once

#include <CapabilityFront/Cleanup/CapabilityHandling.hpp>
#include <CapabilityFront/System/BatteryStatusPort.hpp>

#include <AgentAbilitiesCore/Definitions/CleanupToolNames.hpp>

#include <Platform/Foundation/Date.hpp>

#include <functional>
#include <memory>

namespace CapabilityFront {

/// "get_battery_status": one reading of the battery, the apps' energy over the asked period, the last stretch on
/// battery and what keeps the Mac awake, as a battery document with a share and a suggested action per named app,
/// and the text the model reads. Changes nothing and never fails.
class BatteryStatusHandler final : public CapabilityHandling {
public:
    using Clock = std::function<Platform::Foundation::Date()>;

    /// `toolNames` name the tools the offers point to; `now` is read once per call, after the reading.
    BatteryStatusHandler(std::shared_ptr<BatteryStatusPort> port, AgentAbilitiesCore::CleanupToolNames toolNames,
                         Clock now);

    [[nodiscard]] const AgentAbilitiesCore::CapabilityID& id() const override { return id_; }
    [[nodiscard]] AgentAbilitiesCore::CapabilityResult
    handle(const AgentAbilitiesCore::CapabilityInvocation& invocation,
           const AgentAbilitiesCore::CapabilityArguments& arguments, const Progress& progress) const override;

private:
    AgentAbilitiesCore::CapabilityID id_;
    std::shared_ptr<BatteryStatusPort> port_;
    AgentAbilitiesCore::CleanupToolNames toolNames_;
    Clock now_;
};

} // namespace CapabilityFront
