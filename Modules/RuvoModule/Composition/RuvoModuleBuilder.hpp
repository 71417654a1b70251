#pragma once

#include <RuvoModuleInterface/RuvoModuleProviderType.hpp>

#include <memory>
#include <optional>

namespace RuvoModule {

class RuvoModuleScreens;

/// Builds the whole module for one make call, in one synchronous pass on the main thread, and keeps nothing
/// afterwards: what it builds hangs off the coordinator, the store and the host's relay.
class RuvoModuleBuilder {
public:
    using Provider = RuvoModuleInterface::RuvoModuleProviderType;

    /// Without `appLog` only the system log is written; without `telemetry` analytics go nowhere and conversations
    /// count as not shared. `screens` absent: the plug-in's widget library.
    RuvoModuleBuilder(std::shared_ptr<DravixPlatformService::DravixPlatformServiceType> platform,
                      RuvoModuleInterface::RuvoAgreementsPreferences agreementsPreferences,
                      RuvoModuleInterface::RuvoAgreementsNavigation agreementsNavigation,
                      RuvoModuleInterface::ChatToolSource chatTools,
                      std::shared_ptr<AgentAbilitiesCore::HostCardRelay> hostCards,
                      Provider::CardModuleIcon cardModuleIcon, Provider::AppLog appLog,
                      Provider::RemoteSettings remoteSettings,
                      std::optional<RuvoModuleInterface::RuvoChatTelemetry> telemetry,
                      const RuvoModuleScreens* screens = nullptr);

    /// Main thread only: a call from another thread stops the program.
    [[nodiscard]] std::shared_ptr<RuvoModuleInterface::RuvoCoordinatorType> build();

private:
    std::shared_ptr<DravixPlatformService::DravixPlatformServiceType> platform_;
    RuvoModuleInterface::RuvoAgreementsPreferences agreementsPreferences_;
    RuvoModuleInterface::RuvoAgreementsNavigation agreementsNavigation_;
    RuvoModuleInterface::ChatToolSource chatTools_;
    std::shared_ptr<AgentAbilitiesCore::HostCardRelay> hostCards_;
    Provider::CardModuleIcon cardModuleIcon_;
    Provider::AppLog appLog_;
    Provider::RemoteSettings remoteSettings_;
    std::optional<RuvoModuleInterface::RuvoChatTelemetry> telemetry_;
    const RuvoModuleScreens* screens_;
};

} // namespace RuvoModule
