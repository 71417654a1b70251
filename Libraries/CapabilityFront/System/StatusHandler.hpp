#pragma once

#include <CapabilityFront/Cleanup/CapabilityHandling.hpp>
#include <CapabilityFront/System/ServerEnablementProviding.hpp>

#include <AgentAbilitiesCore/Catalog/ContractVersion.hpp>

#include <memory>
#include <string>

namespace CapabilityFront {

/// "get_status": the host is running (it answers), its version, whether the assistant may use it and the contract
/// it speaks. A switched-off assistant still gets a successful status.
class StatusHandler final : public CapabilityHandling {
public:
    StatusHandler(std::string appVersion, std::shared_ptr<ServerEnablementProviding> enablement,
                  AgentAbilitiesCore::ContractVersion contractVersion);

    [[nodiscard]] const AgentAbilitiesCore::CapabilityID& id() const override { return id_; }
    [[nodiscard]] AgentAbilitiesCore::CapabilityResult
    handle(const AgentAbilitiesCore::CapabilityInvocation& invocation,
           const AgentAbilitiesCore::CapabilityArguments& arguments, const Progress& progress) const override;

private:
    AgentAbilitiesCore::CapabilityID id_;
    std::string appVersion_;
    std::shared_ptr<ServerEnablementProviding> enablement_;
    AgentAbilitiesCore::ContractVersion contractVersion_;
};

} // namespace CapabilityFront
