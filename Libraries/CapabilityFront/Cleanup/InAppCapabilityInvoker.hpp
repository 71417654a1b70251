#pragma once

#include <CapabilityFront/Cleanup/CapabilityHandling.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilityInputValidator.hpp>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace CapabilityFront {

/// The in-app assistant's way into the capabilities: looks each call up in the catalog, refuses what it does not
/// offer, validates the arguments and hands the call to the handler of its identifier. Immutable after
/// construction and lock-free; calls may run at once from any thread.
class InAppCapabilityInvoker final : public AgentAbilitiesCore::CapabilityInvoking {
public:
    using Handler = std::shared_ptr<const CapabilityHandling>;

    /// The first handler of each identifier stays; later ones are ignored.
    InAppCapabilityInvoker(AgentAbilitiesCore::CapabilityCatalog catalog, const std::vector<Handler>& handlers);

    /// Unknown, disabled or unserved capabilities answer "unavailable" before any validation.
    [[nodiscard]] AgentAbilitiesCore::CapabilityResult
    invoke(const AgentAbilitiesCore::CapabilityInvocation& invocation, Progress progress) override;

    [[nodiscard]] const AgentAbilitiesCore::CapabilityCatalog& catalog() const noexcept { return catalog_; }

private:
    AgentAbilitiesCore::CapabilityCatalog catalog_;
    std::unordered_map<std::string, Handler> handlers_;
    AgentAbilitiesCore::CapabilityInputValidator validator_;
};

} // namespace CapabilityFront
