#pragma once

#include <AgentAbilitiesCore/Catalog/CapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilityInvocation.hpp>

#include <memory>

namespace RuvoModuleInterface {

/// The host's capabilities as the assistant may use them.
struct ChatToolSource {
    /// Runs one capability invocation with a progress sink.
    std::shared_ptr<AgentAbilitiesCore::CapabilityInvoking> invoker;
    /// The capabilities' descriptors; the enabled ones become tools.
    AgentAbilitiesCore::CapabilityCatalog catalog;
};

} // namespace RuvoModuleInterface
