#include <AgentAbilitiesCore/Definitions/ToolHost.hpp>

namespace AgentAbilitiesCore {

const CleanupToolNames& toolNames(ToolHost host) {
    static const CleanupToolNames chat{"mcp_sparrowick_"};
    return host == ToolHost::chat ? chat : CleanupToolNames::bare;
}

} // namespace AgentAbilitiesCore
