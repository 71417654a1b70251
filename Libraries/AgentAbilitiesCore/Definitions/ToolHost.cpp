/*
 * Picks the tool names for a host; the prefixed chat set is built once, on first use, and then
 * kept.
 */
#include <AgentAbilitiesCore/Definitions/ToolHost.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>

namespace AgentAbilitiesCore {

const CleanupToolNames& toolNames(ToolHost host) {
    static const CleanupToolNames chat{std::string(SparrowickCapabilityCatalog::inAppToolPrefix)};
    return host == ToolHost::chat ? chat : CleanupToolNames::bare;
}

} // namespace AgentAbilitiesCore
