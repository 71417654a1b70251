#pragma once

#include <InboxSweepModule/Common/Sources/Analytics/EmailCleanupAnalyticsTracker.hpp>
#include <InboxSweepModule/Common/Sources/ResultsTree/MailCategoryCleanupControlling.hpp>
#include <InboxSweepModule/Common/Sources/Scan/ScanStage.hpp>

#include <InboxSweepModuleDomain/Cleanup/CleanupPlan.hpp>

#include <Platform/LogKit/LogCategory.hpp>
#include <Platform/ModuleKit/Results/DataManager.hpp>
#include <Platform/Publishers/AnyScheduler.hpp>
#include <Platform/Publishers/CancellableSet.hpp>
#include <Platform/Publishers/CurrentValueSubject.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace InboxSweepModule {

/// What the secondary-actions menu enables.
struct MenuEnablement {
    bool hasSelection = false;
    bool canUnsubscribe = false;
    friend bool operator==(const MenuEnablement&, const MenuEnablement&) = default;
};

/// The footer under the results: the primary button's title and enabled flag for the open category, the menu of
/// unsubscribe and archive actions, the scan status at its leading edge, and the start of a cleanup (arm, confirm,
/// record, clean). Made with `make`; main thread only; its publishers deliver through `uiScheduler`.
class EmailCleanupFooterViewModel final : public Platform::ModuleKit::FooterViewModelType,
                                          public Platform::ModuleKit::LeadingStatusFooterViewModelType,
                                          public Platform::ModuleKit::SecondaryActionsFooterViewModelType,
                                          public std::enable_shared_from_this<EmailCleanupFooterViewModel> {
    struct Token {};

public:
    template <typename T> using Stream = Platform::ModuleKit::Stream<T>;
    using Node = std::shared_ptr<Platform::TreeNodes::Node>;
    /// Asks the user; true goes ahead. Blocks until answered.
    using ConfirmCleanup = std::function<bool(const InboxSweepModuleDomain::CleanupConfirmation&)>;
    using RecordArmedAction =
        std::function<void(InboxSweepModuleDomain::CleanupAction, InboxSweepModuleDomain::MailCategory)>;

    struct Inputs {
        Stream<Node> activeNode;
        Platform::ModuleKit::DataManagerModuleConfiguration::PrimaryButton primaryButton;
        std::shared_ptr<Platform::ModuleKit::NodeDataManagerViewModelType> nodeDataManagerViewModel;
        Stream<std::optional<ScanCount>> detailsLoadingCounter;
        Stream<std::optional<ScanErrorState>> scanFailure;
        std::function<void()> retryScan;
        ConfirmCleanup confirmCleanup;
        RecordArmedAction recordArmedAction;
        std::shared_ptr<EmailCleanupAnalyticsTracker> analytics;
        /// Runs the menu's throttle.
        Platform::Publishers::AnyScheduler scheduler;
        /// Delivers every publisher (the main thread's when none).
        std::optional<Platform::Publishers::AnyScheduler> uiScheduler = std::nullopt;
        Platform::LogKit::LogCategory logCategory = Platform::LogKit::LogCategory("email.cleanup");
    };

    /// Installs itself as the screen's footer.
    [[nodiscard]] static std::shared_ptr<EmailCleanupFooterViewModel> make(Inputs inputs);
    EmailCleanupFooterViewModel(Token, Inputs inputs);

    [[nodiscard]] Stream<std::string> value() const override { return base_.value(); }
    [[nodiscard]] Stream<std::optional<std::string>> valueDetails() const override { return base_.valueDetails(); }
    [[nodiscard]] Stream<bool> valueDetailsIsLoading() const override { return base_.valueDetailsIsLoading(); }
    [[nodiscard]] Stream<bool> isEmpty() const override { return base_.isEmpty(); }
    [[nodiscard]] Stream<bool> isHidden() const override { return base_.isHidden(); }
    [[nodiscard]] Stream<Platform::ModuleKit::DataManagerModuleConfiguration::PrimaryButtonMode>
    primaryButtonMode() const override {
        return base_.primaryButtonMode();
    }
    [[nodiscard]] Stream<std::string> primaryActionTitle() const override;
    [[nodiscard]] Stream<bool> primaryButtonEnabled() const override;
    /// Unsubscribes in subscriptions, removes elsewhere; a warning without an open category.
    void performPrimaryAction() override;
    [[nodiscard]] Stream<std::optional<Platform::ModuleKit::FooterLeadingStatus>> leadingStatus() const override {
        return leadingStatus_;
    }
    [[nodiscard]] Stream<std::vector<Platform::ModuleKit::FooterSecondaryAction>> secondaryActions() const override;
    void secondaryActionsMenuOpened() override;

    /// Arms `action` on `category`, confirms it (again when the selection changed meanwhile), records it and
    /// cleans the category's node, all while the tree holds arriving mails.
    void startCleanup(InboxSweepModuleDomain::CleanupAction action, const Node& category);

    /// The primary title of a category node.
    [[nodiscard]] static std::string primaryTitle(const MailCategoryCleanupControlling* category);
    [[nodiscard]] static MenuEnablement menuEnablement(const Node& category);
    /// The menu entries of a category, in their fixed order; empty for spam and drafts.
    [[nodiscard]] static std::vector<InboxSweepModuleDomain::CleanupAction>
    menuActions(InboxSweepModuleDomain::MailCategory category);
    [[nodiscard]] static std::optional<Platform::ModuleKit::FooterLeadingStatus>
    status(const std::optional<ScanCount>& counter, const std::optional<ScanErrorState>& failure,
           const std::function<void()>& retryScan);

private:
    const Platform::Publishers::AnyScheduler scheduler_;
    const Platform::Publishers::AnyScheduler uiScheduler_;
    Stream<std::optional<Platform::ModuleKit::FooterLeadingStatus>> leadingStatus_;
    Platform::ModuleKit::NodeFooterViewModel base_;
    const Platform::Publishers::CurrentValueSubject<Node, Platform::Publishers::Never> openCategoryValue_{nullptr};
    ConfirmCleanup confirmCleanup_;
    RecordArmedAction recordArmedAction_;
    std::shared_ptr<EmailCleanupAnalyticsTracker> analytics_;
    std::weak_ptr<Platform::ModuleKit::NodeDataManagerViewModelType> nodeDataManagerViewModel_;
    const Platform::LogKit::LogCategory log_;
    Platform::Publishers::CancellableSet cancellables_;
    mutable std::optional<Stream<std::string>> primaryActionTitle_;
    mutable std::optional<Stream<bool>> primaryButtonEnabled_;
    mutable std::optional<Stream<std::vector<Platform::ModuleKit::FooterSecondaryAction>>> secondaryActions_;
};

} // namespace InboxSweepModule
