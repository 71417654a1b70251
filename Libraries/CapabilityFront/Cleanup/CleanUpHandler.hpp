#pragma once

#include <CapabilityFront/Cleanup/CapabilityHandling.hpp>
#include <CapabilityFront/Cleanup/CleanOfferHistory.hpp>
#include <CapabilityFront/Cleanup/CleanupHostProfile.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeCleanResult.hpp>
#include <CapabilityFront/Cleanup/CleanupTreePort.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeScan.hpp>
#include <CapabilityFront/Cleanup/RunLedger.hpp>
#include <CapabilityFront/System/DiskSpacePort.hpp>

#include <AgentAbilitiesCore/ResultSchema/Run.hpp>

#include <Platform/Foundation/Date.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace CapabilityFront {

/// "clean_up" for the skill host, in two calls. Without "selection_version" it removes nothing and answers
/// `selection_changed` with the current selection and its version for the host to show the user; with the version
/// of that answer it cleans through the port, whose engine refuses a selection that changed meanwhile. The
/// version only proves that the model saw the selection, not that the user agreed: the skill server's own
/// confirmation must cover every call that carries one.
class CleanUpHandler final : public CapabilityHandling {
public:
    using Clock = std::function<Platform::Foundation::Date()>;

    /// What a clean does, by the scan it cleans.
    enum class CleanKind { plain, appUpdates, appReset };

    /// Without a run ledger no run steps are read or written, without a history the next cleanup is chosen
    /// without it, and without a disk-space port there is no free-space line.
    CleanUpHandler(std::shared_ptr<CleanupTreePort> port, CleanupHostProfile host, std::shared_ptr<RunLedger> runLedger,
                   std::shared_ptr<DiskSpacePort> diskSpace, Clock now,
                   std::shared_ptr<CleanOfferHistory> offerHistory = nullptr);

    /// `plain` without a scan.
    [[nodiscard]] static CleanKind cleanKind(const std::optional<CleanupTreeScan>& scan);
    /// How a clean counts in a run: cleaned whole, partly, or failed.
    [[nodiscard]] static AgentAbilitiesCore::ResultSchemaV2::Run::Outcome
    runOutcome(const CleanupTreeCleanResult& result);

    [[nodiscard]] const AgentAbilitiesCore::CapabilityID& id() const override { return id_; }
    [[nodiscard]] AgentAbilitiesCore::CapabilityResult
    handle(const AgentAbilitiesCore::CapabilityInvocation& invocation,
           const AgentAbilitiesCore::CapabilityArguments& arguments, const Progress& progress) const override;

private:
    [[nodiscard]] AgentAbilitiesCore::CapabilityResult clean(const std::string& scanID,
                                                             const std::optional<std::string>& selectionVersion,
                                                             const Progress& progress) const;
    [[nodiscard]] AgentAbilitiesCore::CapabilityResult cleaned(const std::string& scanID, CleanupTreeCleanResult result,
                                                               const std::optional<CleanupTreeScan>& tree,
                                                               CleanKind kind) const;
    /// The `selection_changed` failure carrying the scan as it is now.
    [[nodiscard]] AgentAbilitiesCore::CapabilityResult selectionAnswer(const std::string& scanID) const;
    [[nodiscard]] std::string selectionText(const CleanupTreeScan& scan, Platform::Foundation::Date now,
                                            const std::string& selectionVersion) const;

    AgentAbilitiesCore::CapabilityID id_;
    std::shared_ptr<CleanupTreePort> port_;
    CleanupHostProfile host_;
    std::shared_ptr<RunLedger> runLedger_;
    std::shared_ptr<DiskSpacePort> diskSpace_;
    Clock now_;
    std::shared_ptr<CleanOfferHistory> offerHistory_;
};

} // namespace CapabilityFront
