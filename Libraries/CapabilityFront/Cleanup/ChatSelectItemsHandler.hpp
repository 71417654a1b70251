#pragma once

#include <CapabilityFront/Cleanup/CapabilityHandling.hpp>
#include <CapabilityFront/Cleanup/CleanupHostProfile.hpp>
#include <CapabilityFront/Cleanup/CleanupScanLedger.hpp>
#include <CapabilityFront/Cleanup/CleanupSelectionChange.hpp>
#include <CapabilityFront/Cleanup/CleanupTreePort.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityFailure.hpp>

#include <expected>
#include <memory>

namespace CapabilityFront {

/// "select_items" in the in-app chat: changes which rows of a scan are ticked, by rows, names, a filter, a reset or
/// an app's part. Checks only the request's shape; the engine decides what can be ticked. An accepted change
/// refreshes the scan's ledger entry before the answer is built.
class ChatSelectItemsHandler final : public CapabilityHandling {
public:
    /// Without a ledger nothing is refreshed.
    ChatSelectItemsHandler(std::shared_ptr<CleanupTreePort> port, CleanupHostProfile host,
                           std::shared_ptr<CleanupScanLedger> ledger);

    /// The change the arguments ask for; names are passed as written.
    [[nodiscard]] static std::expected<CleanupSelectionChange, AgentAbilitiesCore::CapabilityFailure>
    change(const AgentAbilitiesCore::CapabilityArguments& arguments);

    [[nodiscard]] const AgentAbilitiesCore::CapabilityID& id() const override { return id_; }
    [[nodiscard]] AgentAbilitiesCore::CapabilityResult
    handle(const AgentAbilitiesCore::CapabilityInvocation& invocation,
           const AgentAbilitiesCore::CapabilityArguments& arguments, const Progress& progress) const override;

private:
    AgentAbilitiesCore::CapabilityID id_;
    std::shared_ptr<CleanupTreePort> port_;
    CleanupHostProfile host_;
    std::shared_ptr<CleanupScanLedger> ledger_;
};

} // namespace CapabilityFront
