#include <RuvoModule/Composition/RuvoModuleProvider.hpp>

#include <RuvoModule/Composition/RuvoModuleBuilder.hpp>

namespace RuvoModule {

std::shared_ptr<RuvoModuleInterface::RuvoCoordinatorType> RuvoModuleProvider::make(
    std::shared_ptr<DravixPlatformService::DravixPlatformServiceType> platform,
    RuvoModuleInterface::RuvoAgreementsPreferences agreementsPreferences,
    RuvoModuleInterface::RuvoAgreementsNavigation agreementsNavigation, RuvoModuleInterface::ChatToolSource chatTools,
    std::shared_ptr<AgentAbilitiesCore::HostCardRelay> hostCards, CardModuleIcon cardModuleIcon, AppLog appLog,
    RemoteSettings remoteSettings, RuvoModuleInterface::RuvoChatTelemetry telemetry) {
    RuvoModuleBuilder builder(std::move(platform), std::move(agreementsPreferences), std::move(agreementsNavigation),
                              std::move(chatTools), std::move(hostCards), std::move(cardModuleIcon), std::move(appLog),
                              std::move(remoteSettings), std::move(telemetry));
    return builder.build();
}

} // namespace RuvoModule

extern "C" RuvoModuleInterface::RuvoModuleProviderType* RuvoModuleProvider() {
    return new RuvoModule::RuvoModuleProvider(); // NOLINT(cppcoreguidelines-owning-memory): the host owns it
}
