#pragma once

#include <RuvoModuleInterface/RuvoModuleProviderType.hpp>

namespace RuvoModule {

/// The module's entry: the host loads the plug-in and asks its C function "RuvoModuleProvider" for one of these.
/// Keeps nothing; `make` builds the module anew.
class RuvoModuleProvider final : public RuvoModuleInterface::RuvoModuleProviderType {
public:
    [[nodiscard]] std::shared_ptr<RuvoModuleInterface::RuvoCoordinatorType>
    make(std::shared_ptr<DravixPlatformService::DravixPlatformServiceType> platform,
         RuvoModuleInterface::RuvoAgreementsPreferences agreementsPreferences,
         RuvoModuleInterface::RuvoAgreementsNavigation agreementsNavigation,
         RuvoModuleInterface::ChatToolSource chatTools, std::shared_ptr<AgentAbilitiesCore::HostCardRelay> hostCards,
         CardModuleIcon cardModuleIcon, AppLog appLog, RemoteSettings remoteSettings,
         RuvoModuleInterface::RuvoChatTelemetry telemetry) override;
};

/// The type of the plug-in's entry: a new provider, owned by the caller.
using RuvoModuleProviderEntry = RuvoModuleInterface::RuvoModuleProviderType* (*)();

} // namespace RuvoModule

/// The plug-in's exported entry.
extern "C" __attribute__((visibility("default"))) RuvoModuleInterface::RuvoModuleProviderType* RuvoModuleProvider();
