/*
 * Builds the tools once, joining the catalog's enabled descriptors with the MCP registrations by
 * name to give each tool its traits. Registering wraps each tool for prompt cancellation and
 * passes the queued-request source only to those that show a confirmation card. Since that source
 * is shared, a reader installed later also reaches tools registered earlier.
 */
#include <RuvoHarnessAdapter/Tools/SparrowickTools.hpp>

#include <RuvoHarnessAdapter/Tools/PromptlyCancellableTool.hpp>

#include <AgentAbilitiesMCP/CapabilityMCPProjection.hpp>

#include <algorithm>
#include <unordered_map>

namespace RuvoHarnessAdapter {

using AgentAbilitiesCore::ToolTrait;

SparrowickTools::SparrowickTools(std::shared_ptr<AgentAbilitiesCore::CapabilityInvoking> invoker,
                                 const AgentAbilitiesCore::CapabilityCatalog& catalog, Now now)
    : queuedRequests_(std::make_shared<QueuedRequestSource>()) {
    std::unordered_map<std::string, std::unordered_set<ToolTrait>> traitsByName;
    for (const auto& descriptor : catalog.enabledDescriptors()) {
        traitsByName.try_emplace(descriptor.id.rawValue(), descriptor.traits);
    }
    // The invoker is not moved here because the loop below still hands it to the card reads.
    auto registrations = AgentAbilitiesMCP::CapabilityMCPProjection::registrations(
        catalog, invoker, AgentAbilitiesCore::CapabilityCaller::inAppAssistant, std::move(now));
    tools_.reserve(registrations.size());
    for (auto& registration : registrations) {
        // A registration without a matching descriptor gets no traits, and so neither a card read
        // nor, later, the queued-request source.
        const auto found = traitsByName.find(registration.name());
        auto traits = found == traitsByName.end() ? std::unordered_set<ToolTrait>{} : found->second;
        std::optional<CardSelectionRead> cardRead;
        if (traits.contains(ToolTrait::showsConfirmationCard)) {
            cardRead.emplace(invoker);
        }
        tools_.push_back(
            std::make_shared<const CapabilityTool>(std::move(registration), std::move(traits), std::move(cardRead)));
    }
}

std::string SparrowickTools::serverName() {
    return AgentAbilitiesMCP::CapabilityMCPProjection::serverName();
}

std::string SparrowickTools::toolPrefix() {
    return "mcp_" + serverName() + "_";
}

std::vector<std::string> SparrowickTools::registerTools(RuvoHarness::ToolRegistry& registry) const {
    std::vector<std::string> names;
    names.reserve(tools_.size());
    for (const auto& tool : tools_) {
        const bool showsCard = tool->traits().contains(ToolTrait::showsConfirmationCard);
        registry.registerTool(
            std::make_shared<const PromptlyCancellableTool>(tool, showsCard ? queuedRequests_ : nullptr));
        // With the server name "sparrowick", a registration named "list_items" is returned as
        // "mcp_sparrowick_list_items".
        names.push_back(toolPrefix() + tool->registration().name());
    }
    std::ranges::sort(names);
    return names;
}

void SparrowickTools::readQueuedRequest(QueuedRequestSource::Reader reader) const {
    // This can be const because only the object behind the shared pointer changes.
    queuedRequests_->install(std::move(reader));
}

} // namespace RuvoHarnessAdapter
