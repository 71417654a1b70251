#include <SparrowickDemoHost/DemoCapabilityBridgePort.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityHost.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilityResponse.hpp>

#include <Platform/Foundation/UUID.hpp>

namespace SparrowickDemoHost {

using AgentAbilitiesCore::CapabilityFailure;
using AgentAbilitiesCore::CapabilityResult;

namespace {

CleanupLinkCore::BridgeInvocationResult bridged(const CapabilityResult& result, Platform::Foundation::Date now) {
    AgentAbilitiesCore::CapabilityResponse response(result, AgentAbilitiesCore::CapabilityHost::rSkill, now);
    return {std::move(response).text(), std::move(response).structured(), response.isError()};
}

} // namespace

DemoCapabilityBridgePort::DemoCapabilityBridgePort(std::shared_ptr<AgentAbilitiesCore::CapabilityInvoking> invoker,
                                                   Now now)
    : invoker_(std::move(invoker)), now_(std::move(now)) {}

CleanupLinkCore::BridgeInvocationResult DemoCapabilityBridgePort::invoke(const std::string& capability,
                                                                         const RSkillContractCore::JSONValue& arguments,
                                                                         const Progress& progress, const Ask&) {
    const auto id = AgentAbilitiesCore::CapabilityID::make(capability);
    if (!id) {
        return bridged(
            CapabilityResult::failure(CapabilityFailure::unavailable("This capability isn't available.", false)),
            now_());
    }
    AgentAbilitiesCore::CapabilityArgumentMap values;
    if (const auto* object = arguments.objectValue()) {
        for (const auto& [name, value] : *object) {
            values.insert_or_assign(name, value);
        }
    } else if (!arguments.isNull()) {
        return bridged(CapabilityResult::failure(
                           CapabilityFailure::invalidInput("arguments", "The arguments must be a JSON object.")),
                       now_());
    }
    const AgentAbilitiesCore::CapabilityInvocation invocation{
        Platform::Foundation::UUID::random(), *id, std::move(values), AgentAbilitiesCore::CapabilityCaller::rSkill};
    auto relay = [progress](const AgentAbilitiesCore::CapabilityProgress& step) {
        if (progress) {
            progress(step.fraction(), step.stage());
        }
    };
    return bridged(invoker_->invoke(invocation, relay), now_());
}

} // namespace SparrowickDemoHost
