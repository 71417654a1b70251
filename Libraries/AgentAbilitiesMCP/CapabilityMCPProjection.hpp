#pragma once

#include <AgentAbilitiesCore/Catalog/CapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilityInvocation.hpp>

#include <MCPHostService/MCPToolRegistration.hpp>

#include <Platform/Foundation/Date.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace AgentAbilitiesMCP {

/// The enabled capabilities of a catalog as MCP tool registrations whose handlers call the host's invoker. Answers
/// are always shaped for the in-app chat host: the text carries the result document and no error code, and a
/// failure's code travels in the response's `code`.
class CapabilityMCPProjection {
public:
    using Now = std::function<Platform::Foundation::Date()>;

    CapabilityMCPProjection() = delete;

    /// The name the capabilities are offered under ("sparrowick"), read once from the catalog's constant.
    [[nodiscard]] static const std::string& serverName();

    /// One registration per enabled descriptor, in catalog order; a new list on every call. Each handler blocks
    /// until the invoker returns and every progress report it made has reached the call's `reportProgress`, one
    /// at a time and in order; a report made after the invoker returned is dropped. `now` dates the responses.
    [[nodiscard]] static std::vector<MCPHostService::MCPToolRegistration>
    registrations(const AgentAbilitiesCore::CapabilityCatalog& catalog,
                  std::shared_ptr<AgentAbilitiesCore::CapabilityInvoking> invoker,
                  AgentAbilitiesCore::CapabilityCaller caller, Now now = Platform::Foundation::Date::now);
};

} // namespace AgentAbilitiesMCP
