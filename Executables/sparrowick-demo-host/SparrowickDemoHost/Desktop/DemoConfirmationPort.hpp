#pragma once

#include <CapabilityFront/Cleanup/CleanupConfirmationPort.hpp>
#include <CapabilityFront/Cleanup/CleanupTreePort.hpp>

#include <AgentAbilitiesCore/Outputs/CleanupConfirmationCardPresenting.hpp>
#include <AgentAbilitiesCore/Outputs/SizeText.hpp>

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace SparrowickDemoHost {

/// The stand-in host's confirmation card: each clean's card lists the scan's categories with their rows, is shown
/// through the host's card presenter (the relay the chat attaches to), follows the user's ticks into the cleaning
/// engine, ticks the engine's recommendation when the user asks to review, and closes with what the clean freed.
/// Calls may come from any thread.
class DemoConfirmationPort final : public CapabilityFront::CleanupConfirmationPort {
public:
    using CleanupConfirmationPort::applyFinished;
    using CleanupConfirmationPort::showCard;
    using Card = AgentAbilitiesCore::CleanupConfirmationCard;

    DemoConfirmationPort(std::shared_ptr<CapabilityFront::CleanupTreePort> engine,
                         std::shared_ptr<AgentAbilitiesCore::CleanupConfirmationCardPresenting> presenter,
                         AgentAbilitiesCore::SizeFormat sizes);

    /// Blocks until the user answers; a confirmation carries the selection version the engine has then.
    [[nodiscard]] CapabilityFront::CleanupConfirmation
    showCard(const std::string& scanID, const std::optional<CapabilityFront::CleanupTreeFilter>&,
             AgentAbilitiesCore::CleanupTreeView, bool guidedStep) override;
    void progress(const std::string& scanID, double fraction) override;
    void applyFinished(const std::string& scanID, std::optional<std::int64_t> freed,
                       const std::vector<std::string>& failedNodeIDs) override;
    void applyFinished(const std::string& scanID, std::optional<std::int64_t> freed,
                       const std::vector<std::string>& failedNodeIDs, const std::optional<std::string>& failureDetails,
                       bool wasStopped, const FreedRows& freedRows) override;

    /// The card of `scan` under `id`: one row per category and one indented row per child, the selected size as
    /// its total, reviewable on the card, confirmable while something is ticked.
    [[nodiscard]] Card card(const Platform::Foundation::UUID& id, const CapabilityFront::CleanupTreeScan& scan,
                            bool guidedStep) const;

private:
    [[nodiscard]] std::optional<Platform::Foundation::UUID> cardOf(const std::string& scanID) const;

    std::shared_ptr<CapabilityFront::CleanupTreePort> engine_;
    std::shared_ptr<AgentAbilitiesCore::CleanupConfirmationCardPresenting> presenter_;
    AgentAbilitiesCore::SizeFormat sizes_;
    mutable std::mutex mutex_;
    std::map<std::string, Platform::Foundation::UUID> cards_; // the open card of each scan; guarded by mutex_
};

} // namespace SparrowickDemoHost
