/*
 * Reduces a clean's result to one status, testing the strongest condition first.
 */
#include <CapabilityFront/Cleanup/CleanupCleanStatus.hpp>

#include <algorithm>

namespace CapabilityFront {

CleanupCleanStatus cleanStatus(const CleanupTreeCleanResult& result) {
    using Status = CleanupTreeCleanResult::Outcome::Status;
    if (result.wasStopped) {
        return CleanupCleanStatus::stopped;
    }
    // Either sign of failure is enough: with no failed nodes but one unsuccessful outcome, freed
    // 500 gives partlyCleaned and freed 0 notCleaned.
    if (!result.failedNodeIDs.empty() ||
        std::ranges::any_of(result.outcomes, [](const auto& outcome) { return outcome.status != Status::succeeded; })) {
        return result.freed > 0 ? CleanupCleanStatus::partlyCleaned : CleanupCleanStatus::notCleaned;
    }
    return CleanupCleanStatus::cleaned;
}

} // namespace CapabilityFront
