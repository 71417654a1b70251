/*
 * Puts tools and the model client behind wrappers that share one turn controller. Tools are
 * wrapped in two passes: the first collects the unwrapped tools and their traits, the second
 * builds the wrappers. The split is needed because each wrapper takes the reminder flag, which is
 * known only after the last tool was looked at.
 */
#include <RuvoHarnessAdapter/Control/HarnessControl.hpp>

#include <RuvoHarnessAdapter/Control/ControlledAPIClient.hpp>
#include <RuvoHarnessAdapter/Control/ControlledTool.hpp>
#include <RuvoHarnessAdapter/Tools/ToolTraitCarrying.hpp>

#include <utility>

namespace RuvoHarnessAdapter::HarnessControl {

using AgentAbilitiesCore::ToolTrait;

void wrapTools(RuvoHarness::ToolRegistry& registry, const std::shared_ptr<TurnController>& controller) {
    const auto tools = registry.list();
    bool remindsOfCard = false;
    std::vector<std::pair<std::string, std::unordered_set<ToolTrait>>> traits;
    std::vector<std::shared_ptr<const RuvoHarness::BaseTool>> toWrap;
    for (const auto& tool : tools) {
        if (dynamic_cast<const ControlledTool*>(tool.get()) != nullptr) {
            // A controlled tool is skipped before its traits are read, so it adds nothing to the
            // reminder flag; tools wrapped in a later call get a flag worked out from that call's
            // new tools.
            continue;
        }
        toWrap.push_back(tool);
        if (const auto* carrying = dynamic_cast<const ToolTraitCarrying*>(tool.get())) {
            auto toolTraits = carrying->traits();
            remindsOfCard = remindsOfCard || toolTraits.contains(ToolTrait::showsConfirmationCard);
            traits.emplace_back(tool->name(), std::move(toolTraits));
        }
    }
    if (!traits.empty()) {
        controller->registerTraits(traits);
    }
    for (auto& tool : toWrap) {
        registry.registerTool(std::make_shared<const ControlledTool>(std::move(tool), controller, remindsOfCard));
    }
}

std::shared_ptr<RuvoHarness::APIClient> client(std::shared_ptr<RuvoHarness::APIClient> client,
                                               std::shared_ptr<TurnController> controller) {
    return std::make_shared<ControlledAPIClient>(std::move(client), std::move(controller));
}

} // namespace RuvoHarnessAdapter::HarnessControl
