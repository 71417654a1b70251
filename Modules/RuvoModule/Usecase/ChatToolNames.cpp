/*
 * Builds fixed tool-name values on first use and hands out references that stay valid until the
 * program ends, so callers need no copy.
 */
#include <RuvoModule/Usecase/ChatToolNames.hpp>

#include <AgentAbilitiesMCP/CapabilityMCPProjection.hpp>
#include <RuvoHarness/Tools/InternalToolName.hpp>
#include <RuvoToolAdapters/GetCurrentDateTool.hpp>
#include <RuvoToolAdapters/GetInputLanguagesTool.hpp>
#include <RuvoToolAdapters/SuggestRuvoAppTool.hpp>

namespace RuvoModule {

const std::unordered_set<std::string>& chatHelperToolNames() {
    using namespace RuvoToolAdapters;
    // Initialization of a local static runs once even when threads arrive here together.
    static const std::unordered_set<std::string> names{
        std::string(SuggestRuvoAppTool::toolName), std::string(GetCurrentDateTool::toolName),
        std::string(GetInputLanguagesTool::toolName), std::string(RuvoHarness::InternalToolName::skill),
        std::string(RuvoHarness::InternalToolName::askUser)};
    return names;
}

const std::string& capabilityToolPrefix() {
    // A server name of "host" would give "mcp_host_".
    static const std::string prefix = "mcp_" + AgentAbilitiesMCP::CapabilityMCPProjection::serverName() + "_";
    return prefix;
}

} // namespace RuvoModule
