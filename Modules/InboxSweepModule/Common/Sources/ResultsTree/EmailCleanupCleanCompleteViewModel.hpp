#pragma once

#include <InboxSweepModule/Common/Sources/ResultsTree/EmailCleanupRunOutcomeState.hpp>

#include <Platform/Cleaning/CleanQueueResult.hpp>
#include <Platform/ModuleKit/Flow/ModuleScreens.hpp>
#include <Platform/ModuleKit/Telemetry/TrackerTypes.hpp>
#include <Platform/ModuleKit/Texts/CommonModuleImageFactory.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace InboxSweepModule {

/// The module colour every screen model of the feature carries.
inline constexpr std::uint32_t emailCleanupModuleColor = 0x86A8F0;

/// What the clean-complete screen says of a mail cleanup: the recorded outcome (shown once), else one made from the
/// clean result with the armed action, or the failure message of the action.
class EmailCleanupCleanCompleteViewModelFactory {
public:
    EmailCleanupCleanCompleteViewModelFactory(
        std::shared_ptr<Platform::ModuleKit::CleanupCompleteScreenTrackerType> analytics,
        std::shared_ptr<EmailCleanupDisconnectOnExitState> disconnectState,
        std::shared_ptr<EmailCleanupRunOutcomeState> outcomeState,
        Platform::ModuleKit::CommonModuleImageFactory imageFactory);

    /// Consumes the recorded outcome.
    [[nodiscard]] Platform::ModuleKit::CleanupInfo cleanupInfo(const Platform::Cleaning::CleanQueueResult& result);

    /// The outcome of a run none was recorded for: its cleaned mail rows, drafts counted as permanent only for
    /// removing actions.
    [[nodiscard]] static InboxSweepModuleDomain::CleanupOutcome
    outcome(const Platform::Cleaning::CleanQueueResult& result, InboxSweepModuleDomain::CleanupAction action,
            InboxSweepModuleDomain::MailCategory category);

    [[nodiscard]] const std::shared_ptr<Platform::ModuleKit::CleanupCompleteScreenTrackerType>& analytics() const {
        return analytics_;
    }
    [[nodiscard]] const std::shared_ptr<EmailCleanupDisconnectOnExitState>& disconnectState() const {
        return disconnectState_;
    }

private:
    std::shared_ptr<Platform::ModuleKit::CleanupCompleteScreenTrackerType> analytics_;
    std::shared_ptr<EmailCleanupDisconnectOnExitState> disconnectState_;
    std::shared_ptr<EmailCleanupRunOutcomeState> outcomeState_;
    Platform::ModuleKit::CommonModuleImageFactory imageFactory_;
};

/// The clean-complete screen's model: its primary action may disconnect the account afterwards.
class EmailCleanupCleanupCompleteViewModel final : public Platform::ModuleKit::CleanupCompleteViewModel {
    struct Token {};

public:
    /// Asks `hasMoreItemsAvailable` (the module controller), clears the disconnect request, then builds the info.
    [[nodiscard]] static std::shared_ptr<EmailCleanupCleanupCompleteViewModel>
    make(EmailCleanupCleanCompleteViewModelFactory& factory, const std::function<bool()>& hasMoreItemsAvailable,
         const Platform::Cleaning::CleanQueueResult& cleanResult,
         std::vector<std::shared_ptr<Platform::TreeNodes::Node>> items);

    EmailCleanupCleanupCompleteViewModel(
        Token, std::shared_ptr<EmailCleanupDisconnectOnExitState> disconnectState,
        std::shared_ptr<Platform::ModuleKit::CleanupCompleteScreenTrackerType> analytics,
        Platform::Cleaning::CleanQueueResult cleanResult, Platform::ModuleKit::CleanupInfo cleanupInfo,
        bool hasMoreItemsAvailable, std::vector<std::shared_ptr<Platform::TreeNodes::Node>> items);

    [[nodiscard]] std::string detailsActionTitle() const;
    /// The inherited action, then the disconnect when it was asked for.
    void performPrimaryAction() override;

private:
    std::shared_ptr<EmailCleanupDisconnectOnExitState> disconnectState_;
};

} // namespace InboxSweepModule
