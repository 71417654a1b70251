#pragma once

#include <RuvoModuleInterface/ChatToolSource.hpp>
#include <RuvoModuleInterface/PlatformHandles.hpp>
#include <RuvoModuleInterface/RuvoAgreementsNavigation.hpp>
#include <RuvoModuleInterface/RuvoAgreementsPreferences.hpp>
#include <RuvoModuleInterface/RuvoChatTelemetry.hpp>
#include <RuvoModuleInterface/RuvoCoordinatorType.hpp>
#include <RuvoModuleInterface/RuvoLogLine.hpp>
#include <RuvoModuleInterface/RuvoRemoteSettings.hpp>

#include <AgentAbilitiesCore/Outputs/HostCardRelay.hpp>
#include <DravixPlatformService/DravixPlatformServiceType.hpp>

#include <functional>
#include <memory>
#include <string>

namespace RuvoModuleInterface {

/// How the host creates the assistant module. A provider keeps no state: each `make` builds the module anew.
class RuvoModuleProviderType {
public:
    /// The icon of a card's text key; called on the main thread.
    using CardModuleIcon = std::function<ImageHandle(const std::string&)>;
    /// Receives the module's log lines of level info and above; any thread.
    using AppLog = std::function<void(const RuvoLogLine&)>;
    /// The current remote settings; any thread.
    using RemoteSettings = std::function<RuvoRemoteSettings()>;

    virtual ~RuvoModuleProviderType() = default;

    /// Builds the module, on the main thread. Cannot fail; the host keeps the coordinator for as long as the
    /// assistant should exist, and everything the module builds hangs off it.
    [[nodiscard]] virtual std::shared_ptr<RuvoCoordinatorType>
    make(std::shared_ptr<DravixPlatformService::DravixPlatformServiceType> platform,
         RuvoAgreementsPreferences agreementsPreferences, RuvoAgreementsNavigation agreementsNavigation,
         ChatToolSource chatTools, std::shared_ptr<AgentAbilitiesCore::HostCardRelay> hostCards,
         CardModuleIcon cardModuleIcon, AppLog appLog, RemoteSettings remoteSettings, RuvoChatTelemetry telemetry) = 0;
};

} // namespace RuvoModuleInterface
