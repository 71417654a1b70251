#pragma once

#include <RuvoHarnessAdapter/Tools/CapabilityTool.hpp>
#include <RuvoHarnessAdapter/Tools/QueuedRequestSource.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityCatalog.hpp>
#include <AgentAbilitiesMCP/CapabilityMCPProjection.hpp>
#include <RuvoHarness/Tools/ToolRegistry.hpp>

#include <memory>
#include <string>
#include <vector>

namespace RuvoHarnessAdapter {

/// The host's enabled capabilities as harness tools, built once per assistant and registered into every chat's
/// registry. Immutable after construction apart from the shared queued-request reader.
class SparrowickTools {
public:
    using Now = AgentAbilitiesMCP::CapabilityMCPProjection::Now;

    /// One tool per enabled capability, in catalog order, calling `invoker` as the in-app assistant. `now` dates
    /// the capability answers.
    SparrowickTools(std::shared_ptr<AgentAbilitiesCore::CapabilityInvoking> invoker,
                    const AgentAbilitiesCore::CapabilityCatalog& catalog, Now now = Platform::Foundation::Date::now);

    /// The projection's server name, "sparrowick".
    [[nodiscard]] static std::string serverName();
    /// "mcp_" + the server name + "_".
    [[nodiscard]] static std::string toolPrefix();

    /// Registers every tool behind a `PromptlyCancellableTool` (replacing tools of the same name) and returns the
    /// full names, sorted.
    std::vector<std::string> registerTools(RuvoHarness::ToolRegistry& registry) const;
    /// Installs the reader of the request the user queued while a card waited, replacing any earlier one.
    void readQueuedRequest(QueuedRequestSource::Reader reader) const;

    [[nodiscard]] const std::vector<std::shared_ptr<const CapabilityTool>>& tools() const noexcept { return tools_; }

private:
    std::vector<std::shared_ptr<const CapabilityTool>> tools_;
    std::shared_ptr<QueuedRequestSource> queuedRequests_;
};

} // namespace RuvoHarnessAdapter
