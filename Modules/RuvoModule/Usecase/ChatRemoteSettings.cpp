/*
 * Derives chat choices from a remote settings value passed in by the caller; nothing is kept
 * between calls, so an answer is only as fresh as that value.
 */
#include <RuvoModule/Usecase/ChatRemoteSettings.hpp>

#include <AgentAbilitiesMCP/CapabilityMCPProjection.hpp>
#include <RuvoDomain/Turn/ModelIdentifier.hpp>

#include <Platform/Foundation/Unicode.hpp>

namespace RuvoModule {

RuvoDomain::TurnPolicy turnPolicy(const RuvoModuleInterface::RuvoRemoteSettings& settings,
                                  const RuvoDomain::TurnPolicy& over) {
    return settings.applied(over);
}

std::string chatModelID(const RuvoModuleInterface::RuvoRemoteSettings& settings) {
    if (settings.model) {
        const auto model = Platform::Foundation::Unicode::trimmingWhitespaceAndNewlines(*settings.model);
        const auto slash = model.find('/');
        // A slash at either end leaves a part empty, so "/m" and "v/" fall back to the gateway
        // model, while "v/m/x" passes because the second part may hold further slashes.
        if (slash != std::string_view::npos && slash > 0 && slash + 1 < model.size()) {
            return std::string(model);
        }
    }
    return RuvoDomain::ModelIdentifier::gateway().rawValue();
}

bool disables(const RuvoModuleInterface::RuvoRemoteSettings& settings, std::string_view toolNamed) {
    return settings.disablesTool(toolNamed, AgentAbilitiesMCP::CapabilityMCPProjection::serverName());
}

} // namespace RuvoModule
