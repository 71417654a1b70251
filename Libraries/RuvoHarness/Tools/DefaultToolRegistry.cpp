/*
 * Assembles the standard tools into one shared registry. The fixed tools come first, then those of
 * the memory system when there is one, and the shell tool comes last.
 */
#include <RuvoHarness/Tools/ToolRegistry.hpp>

#include <RuvoHarness/Tools/AskUserTool.hpp>
#include <RuvoHarness/Tools/BashTool.hpp>
#include <RuvoHarness/Tools/EditTool.hpp>
#include <RuvoHarness/Tools/GlobTool.hpp>
#include <RuvoHarness/Tools/GrepTool.hpp>
#include <RuvoHarness/Tools/MemorySystem.hpp>
#include <RuvoHarness/Tools/ReadTool.hpp>
#include <RuvoHarness/Tools/ToolSearchTool.hpp>
#include <RuvoHarness/Tools/ViewImageTool.hpp>
#include <RuvoHarness/Tools/WebFetchTool.hpp>
#include <RuvoHarness/Tools/WebSearchTool.hpp>
#include <RuvoHarness/Tools/WriteTool.hpp>

namespace RuvoHarness {

// The search provider is moved into WebSearchTool, while the memory system is only asked for its
// tools during this call.
std::shared_ptr<ToolRegistry> ToolRegistry::defaultRegistry(std::shared_ptr<const WebSearchProvider> webSearchProvider,
                                                            const std::shared_ptr<const MemorySystem>& memorySystem) {
    Tools tools{
        std::make_shared<ReadTool>(),     std::make_shared<WriteTool>(),
        std::make_shared<EditTool>(),     std::make_shared<GlobTool>(),
        std::make_shared<GrepTool>(),     std::make_shared<ViewImageTool>(),
        std::make_shared<WebFetchTool>(), std::make_shared<WebSearchTool>(std::move(webSearchProvider)),
        std::make_shared<AskUserTool>(),  std::make_shared<ToolSearchTool>(),
    };
    // A null memory system is allowed and adds nothing: the list is then the ten tools above plus
    // BashTool, eleven in all.
    if (memorySystem) {
        for (auto& tool : memorySystem->tools()) {
            tools.push_back(std::move(tool));
        }
    }
    // Added after the optional tools, so it ends the list with or without a memory system.
    tools.push_back(std::make_shared<BashTool>());
    return std::make_shared<ToolRegistry>(tools);
}

} // namespace RuvoHarness
