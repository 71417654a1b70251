#pragma once

#include <CapabilityFront/Cleanup/CapabilityHandling.hpp>
#include <CapabilityFront/Cleanup/CleanOfferHistory.hpp>
#include <CapabilityFront/Cleanup/CleanupHostProfile.hpp>
#include <CapabilityFront/Cleanup/CleanupScanLedger.hpp>
#include <CapabilityFront/Cleanup/CleanupTreePort.hpp>
#include <CapabilityFront/Cleanup/RunLedger.hpp>

#include <AgentAbilitiesCore/Catalog/CleanupTreeCategory.hpp>

#include <Platform/Foundation/Date.hpp>

#include <functional>
#include <memory>
#include <vector>

namespace CapabilityFront {

/// One scan tool of the skill host, or the in-app chat's folder-map scan: reads the arguments, refuses while Full
/// Disk Access was not asked about, scans through the port, records the scan in the ledgers it holds, and answers
/// the scan with its text for the model and its scan document. It removes nothing and changes no selection.
class ScanHandler final : public CapabilityHandling {
public:
    using Clock = std::function<Platform::Foundation::Date()>;

    /// Ledgers and history are optional: without one nothing is recorded there.
    ScanHandler(AgentAbilitiesCore::CapabilityID id, std::vector<AgentAbilitiesCore::CleanupTreeCategory> categories,
                std::shared_ptr<CleanupTreePort> port, CleanupHostProfile host,
                std::shared_ptr<CleanupScanLedger> ledger, std::shared_ptr<RunLedger> runLedger, Clock now,
                std::shared_ptr<CleanOfferHistory> offerHistory = nullptr);

    /// The seven skill-host scans, in the order the skill host lists them, on the current-date clock.
    [[nodiscard]] static std::vector<std::shared_ptr<const ScanHandler>>
    all(const std::shared_ptr<CleanupTreePort>& port, const CleanupHostProfile& host,
        const std::shared_ptr<RunLedger>& runLedger, const std::shared_ptr<CleanOfferHistory>& offerHistory = nullptr);
    /// The in-app chat's folder-map scan, recorded in the chat's ledger.
    [[nodiscard]] static std::shared_ptr<const ScanHandler>
    spanView(std::shared_ptr<CleanupTreePort> port, CleanupHostProfile host, std::shared_ptr<CleanupScanLedger> ledger);

    [[nodiscard]] const AgentAbilitiesCore::CapabilityID& id() const override { return id_; }
    [[nodiscard]] const std::vector<AgentAbilitiesCore::CleanupTreeCategory>& categories() const noexcept {
        return categories_;
    }
    [[nodiscard]] AgentAbilitiesCore::CapabilityResult
    handle(const AgentAbilitiesCore::CapabilityInvocation& invocation,
           const AgentAbilitiesCore::CapabilityArguments& arguments, const Progress& progress) const override;

private:
    AgentAbilitiesCore::CapabilityID id_;
    std::vector<AgentAbilitiesCore::CleanupTreeCategory> categories_;
    std::shared_ptr<CleanupTreePort> port_;
    CleanupHostProfile host_;
    std::shared_ptr<CleanupScanLedger> ledger_;
    std::shared_ptr<RunLedger> runLedger_;
    Clock now_;
    std::shared_ptr<CleanOfferHistory> offerHistory_;
};

} // namespace CapabilityFront
