#pragma once

#include <CleanupLinkCore/Server/CapabilityBridgePort.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityInvocation.hpp>

#include <Platform/Foundation/Date.hpp>

#include <functional>
#include <memory>
#include <string>

namespace SparrowickDemoHost {

/// The stand-in host's side of the bridge: each call becomes a skill-host invocation of the capability invoker,
/// and its result the response the skill host receives (texts with the failure code in front, file paths kept).
/// Stateless besides the invoker; calls may run at once.
class DemoCapabilityBridgePort final : public CleanupLinkCore::CapabilityBridgePort {
public:
    using Now = std::function<Platform::Foundation::Date()>;

    /// `now` dates the "minutes ago" of scan documents.
    explicit DemoCapabilityBridgePort(std::shared_ptr<AgentAbilitiesCore::CapabilityInvoking> invoker,
                                      Now now = &Platform::Foundation::Date::now);

    /// An identifier the catalog does not know answers "unavailable"; arguments that are neither an object nor
    /// null answer "invalid_input". Questions are never asked: no handler here quits apps.
    [[nodiscard]] CleanupLinkCore::BridgeInvocationResult invoke(const std::string& capability,
                                                                 const RSkillContractCore::JSONValue& arguments,
                                                                 const Progress& progress, const Ask& ask) override;

private:
    std::shared_ptr<AgentAbilitiesCore::CapabilityInvoking> invoker_;
    Now now_;
};

} // namespace SparrowickDemoHost
