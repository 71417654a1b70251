#pragma once

#include <CapabilityFront/Cleanup/CleanupConfirmation.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeFilter.hpp>

#include <AgentAbilitiesCore/Catalog/CleanupTreeView.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace CapabilityFront {

/// The host's confirmation card as the clean-up handlers see it: one card per clean, progress while it runs, and
/// one closing call. `showCard`, `progress` and the three-value `applyFinished` are required; each richer
/// `applyFinished` forwards to the next simpler one, dropping its last value. A port that overrides one overload
/// adds `using CleanupConfirmationPort::applyFinished;` (and `showCard`) to keep the others. Every operation may
/// be called from any thread; `progress` may arrive after the card was closed.
class CleanupConfirmationPort {
public:
    using FreedRows = std::map<std::string, std::int64_t>;

    virtual ~CleanupConfirmationPort() = default;

    /// Blocks until the card has the user's answer.
    [[nodiscard]] virtual CleanupConfirmation showCard(const std::string& scanID,
                                                       const std::optional<CleanupTreeFilter>& filter,
                                                       AgentAbilitiesCore::CleanupTreeView view, bool guidedStep) = 0;
    /// The running clean's progress as the engine reports it.
    virtual void progress(const std::string& scanID, double fraction) = 0;
    /// Closes the card; `freed` is absent when nothing ran or the clean failed.
    virtual void applyFinished(const std::string& scanID, std::optional<std::int64_t> freed,
                               const std::vector<std::string>& failedNodeIDs) = 0;
    virtual void applyFinished(const std::string& scanID, std::optional<std::int64_t> freed,
                               const std::vector<std::string>& failedNodeIDs,
                               const std::optional<std::string>& failureDetails) {
        (void)failureDetails;
        applyFinished(scanID, freed, failedNodeIDs);
    }
    virtual void applyFinished(const std::string& scanID, std::optional<std::int64_t> freed,
                               const std::vector<std::string>& failedNodeIDs,
                               const std::optional<std::string>& failureDetails, bool wasStopped) {
        (void)wasStopped;
        applyFinished(scanID, freed, failedNodeIDs, failureDetails);
    }
    virtual void applyFinished(const std::string& scanID, std::optional<std::int64_t> freed,
                               const std::vector<std::string>& failedNodeIDs,
                               const std::optional<std::string>& failureDetails, bool wasStopped,
                               const FreedRows& freedRows) {
        (void)freedRows;
        applyFinished(scanID, freed, failedNodeIDs, failureDetails, wasStopped);
    }

    /// The card of a step that is not part of a guided clean-up.
    [[nodiscard]] CleanupConfirmation showCard(const std::string& scanID,
                                               const std::optional<CleanupTreeFilter>& filter,
                                               AgentAbilitiesCore::CleanupTreeView view) {
        return showCard(scanID, filter, view, false);
    }
    /// Closes the card with no failed nodes.
    void applyFinished(const std::string& scanID, std::optional<std::int64_t> freed) {
        applyFinished(scanID, freed, std::vector<std::string>{});
    }
};

} // namespace CapabilityFront
