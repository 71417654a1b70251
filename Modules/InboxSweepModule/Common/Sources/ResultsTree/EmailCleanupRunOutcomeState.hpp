#pragma once

#include <InboxSweepModuleDomain/Cleanup/CleanupAction.hpp>
#include <InboxSweepModuleDomain/Cleanup/CleanupRunRecords.hpp>
#include <InboxSweepModuleDomain/Mail/MailCategory.hpp>

#include <functional>
#include <optional>

namespace InboxSweepModule {

/// What one flow knows of its cleanup runs: the action last confirmed, where, and the outcome not yet shown.
/// Main thread only.
class EmailCleanupRunOutcomeState {
public:
    std::optional<InboxSweepModuleDomain::CleanupOutcome> last;
    std::optional<InboxSweepModuleDomain::CleanupAction> armedAction;
    std::optional<InboxSweepModuleDomain::MailCategory> armedCategory;

    /// A confirmation: an outcome of an earlier run is never shown after it.
    void recordArmedAction(InboxSweepModuleDomain::CleanupAction action,
                           InboxSweepModuleDomain::MailCategory category) {
        armedAction = action;
        armedCategory = category;
        last.reset();
    }
};

/// Whether to disconnect the flow's account when the user leaves the clean-complete screen.
class EmailCleanupDisconnectOnExitState {
public:
    explicit EmailCleanupDisconnectOnExitState(std::function<void()> performDisconnect)
        : performDisconnect(std::move(performDisconnect)) {}

    bool isRequested = false;
    std::function<void()> performDisconnect;
};

} // namespace InboxSweepModule
