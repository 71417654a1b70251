#pragma once

#include <CapabilityFront/Cleanup/CapabilityHandling.hpp>
#include <CapabilityFront/Cleanup/CleanupHostProfile.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeLevel.hpp>
#include <CapabilityFront/Cleanup/CleanupTreePort.hpp>
#include <CapabilityFront/Cleanup/RunLedger.hpp>

#include <AgentAbilitiesCore/ResultSchema/ConfirmationBlock.hpp>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace CapabilityFront {

/// "browse_scan" for the skill host: one level of a scan as text for the model within the text budget, with its
/// results card or the host-card notice, and the whole level as the level document. It changes nothing.
class BrowseScanHandler final : public CapabilityHandling {
public:
    /// Without a run ledger the document carries no step.
    BrowseScanHandler(std::shared_ptr<CleanupTreePort> port, CleanupHostProfile host,
                      std::shared_ptr<RunLedger> runLedger);

    /// The text of `level` with at most `rowLimit` rows under its node (all of them without a limit).
    [[nodiscard]] std::string
    browseText(const CleanupTreeLevel& level, std::optional<std::size_t> rowLimit, bool asTable,
               const std::optional<AgentAbilitiesCore::ResultSchemaV2::ConfirmationBlock>& confirmation) const;

    /// The browse text with as many rows as the profile's text budget holds.
    [[nodiscard]] std::string
    outline(const CleanupTreeLevel& level, bool asTable,
            const std::optional<AgentAbilitiesCore::ResultSchemaV2::ConfirmationBlock>& confirmation) const;

    [[nodiscard]] const AgentAbilitiesCore::CapabilityID& id() const override { return id_; }
    [[nodiscard]] AgentAbilitiesCore::CapabilityResult
    handle(const AgentAbilitiesCore::CapabilityInvocation& invocation,
           const AgentAbilitiesCore::CapabilityArguments& arguments, const Progress& progress) const override;

private:
    AgentAbilitiesCore::CapabilityID id_;
    std::shared_ptr<CleanupTreePort> port_;
    CleanupHostProfile host_;
    std::shared_ptr<RunLedger> runLedger_;
};

} // namespace CapabilityFront
