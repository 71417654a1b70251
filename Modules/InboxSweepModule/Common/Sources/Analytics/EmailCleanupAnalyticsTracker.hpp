#pragma once

#include <InboxSweepModule/Common/Sources/Analytics/ConnectProvider.hpp>
#include <InboxSweepModule/Common/Sources/Analytics/EmailCleanupOpenCategoryReporting.hpp>
#include <InboxSweepModule/Common/Sources/Analytics/OnboardingStep.hpp>

#include <InboxSweepModuleDomain/Cleanup/CleanupAction.hpp>
#include <InboxSweepModuleDomain/Cleanup/CleanupRunRecords.hpp>
#include <InboxSweepModuleDomain/Events/EmailCleanupDomainEvent.hpp>
#include <InboxSweepModuleDomain/Mail/MailCategory.hpp>

#include <Platform/Analytics/AnalyticsEvent.hpp>
#include <Platform/Analytics/AnalyticsFDAStatusProviderType.hpp>
#include <Platform/Analytics/AnalyticsProviderType.hpp>
#include <Platform/Analytics/AnalyticsRootAccessProviderType.hpp>
#include <Platform/Analytics/AnalyticsUserStatusProviderType.hpp>
#include <Platform/Analytics/GmailCleaningEntryPoint.hpp>
#include <Platform/Analytics/MailConnectEntryPoint.hpp>
#include <Platform/ModuleKit/Telemetry/TimeTrackers.hpp>
#include <Platform/ModuleKit/Telemetry/TrackerTypes.hpp>

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace InboxSweepModule {

/// The host texts of the entry points, as events carry them.
[[nodiscard]] std::string_view entryText(Platform::Analytics::GmailCleaningEntryPoint entry);
[[nodiscard]] std::string_view entryText(Platform::Analytics::MailConnectEntryPoint entry);
/// The tile name of a result category ("Newsletter&Promotion").
[[nodiscard]] std::string_view tileName(InboxSweepModuleDomain::MailCategory category);
/// The removal type of an armed action; "Remove" when none is armed.
[[nodiscard]] std::string_view removalTypeText(std::optional<InboxSweepModuleDomain::CleanupAction> action);

/// The mail cleanup feature's product analytics: one event per operation, sent at once to the host's analytics
/// service, with a little context kept between events (a scan ran before, the open result category, the cleanup
/// about to run). One per feature instance, used on the main thread only: it holds no lock.
class EmailCleanupAnalyticsTracker final : public Platform::ModuleKit::ScanProcessTrackerType,
                                           public Platform::ModuleKit::ScanResultsScreenTrackerType,
                                           public Platform::ModuleKit::ModuleDataManagerAnalyticsTrackerType,
                                           public Platform::ModuleKit::CleanupCompleteScreenTrackerType,
                                           public Platform::ModuleKit::ViewLogScreenTrackerType,
                                           public Platform::ModuleKit::ToolboxContextReceiving {
public:
    using Clock = std::shared_ptr<const Platform::Concurrency::Clock>;

    /// `analytics`: the host's provider, which gives the service and the host-wide dimensions. `clock` times scans
    /// and cleanups.
    template <class Analytics>
    requires std::derived_from<Analytics, Platform::Analytics::AnalyticsProviderType> &&
        std::derived_from<Analytics, Platform::Analytics::AnalyticsFDAStatusProviderType> &&
        std::derived_from<Analytics, Platform::Analytics::AnalyticsRootAccessProviderType> &&
        std::derived_from<Analytics, Platform::Analytics::AnalyticsUserStatusProviderType>
        EmailCleanupAnalyticsTracker(std::shared_ptr<Analytics> analytics,
                                     std::function<std::int64_t()> connectedAccountsCount,
                                     std::function<Platform::Analytics::GmailCleaningEntryPoint()> entryPoint,
                                     std::function<Platform::Analytics::MailConnectEntryPoint()> connectEntryPoint,
                                     Clock clock = Platform::ModuleKit::AnalyticsTimeTracker::defaultClock())
        : EmailCleanupAnalyticsTracker(Host{analytics, analytics, analytics, analytics},
                                       std::move(connectedAccountsCount), std::move(entryPoint),
                                       std::move(connectEntryPoint), std::move(clock)) {}

    // Context the builder, the connect flow and the results screen install.
    void setFoundSizeProvider(std::function<std::int64_t()> provider) { foundSizeProvider_ = std::move(provider); }
    void setFoundCountProvider(std::function<std::int64_t()> provider) { foundCountProvider_ = std::move(provider); }
    void setInsightProvider(std::function<bool()> provider) { insightProvider_ = std::move(provider); }
    void setConnectEntryInFlow(std::optional<Platform::Analytics::MailConnectEntryPoint> entry) {
        connectEntryInFlow_ = entry;
    }
    /// The builder clears it for every new scan flow.
    void setHasScanned(bool value) { hasScanned_ = value; }
    /// The cleanup the user confirmed: its action and number of mails.
    void arm(InboxSweepModuleDomain::CleanupAction action, std::int64_t mailCount) {
        armedRemovalType_ = action;
        armedMailCount_ = mailCount;
    }

    [[nodiscard]] bool hasScanned() const { return hasScanned_; }
    [[nodiscard]] bool isScanInterrupted() const { return isScanInterrupted_; }
    [[nodiscard]] bool hasReportedScanEnd() const { return hasReportedScanEnd_; }
    [[nodiscard]] const std::optional<std::string>& openCategoryTileName() const { return openCategoryTileName_; }
    [[nodiscard]] std::optional<InboxSweepModuleDomain::CleanupAction> armedRemovalType() const {
        return armedRemovalType_;
    }
    [[nodiscard]] std::optional<std::int64_t> armedMailCount() const { return armedMailCount_; }

    [[nodiscard]] std::optional<Platform::ModuleKit::ToolboxFlowContext> toolboxContext() const override {
        return toolboxContext_;
    }
    void setToolboxContext(std::optional<Platform::ModuleKit::ToolboxFlowContext> context) override {
        toolboxContext_ = context;
    }

    // Scan and review.
    void trackScanStart() override;
    void trackScanEnd(std::string_view result, bool hasFailedOperations);
    /// `visit`: "first" or "returned".
    void trackReview(std::string_view visit);
    void trackReviewRemainingItems() override;
    void trackCategoryOpened(const std::shared_ptr<EmailCleanupOpenCategoryReporting>& category);
    /// "Select Group" or "Deselect Group" with the formatted size and the number of mails affected.
    void trackGroupAction(std::string_view action, std::optional<std::string> value, std::int64_t count);
    void trackGroupCellSelected(const std::string& name, const std::string& size) override;
    void trackDropdownClicked(std::int64_t count) override;
    void track(std::string_view action, std::optional<InboxSweepModuleDomain::MailCategory> category);
    void trackSortBySelected(const std::string& order, const std::string& key) override;
    /// Sends nothing: keeps the selection's size text and, for a known category identifier, its tile name.
    void trackSelectionValue(const std::string& name, const std::optional<std::string>& category,
                             const std::string& value) override;

    // Cleanup.
    void trackCleanupStart();
    void trackCleanupEnd(const std::optional<InboxSweepModuleDomain::CleanupOutcome>& outcome,
                         bool hasFailedOperations);
    void trackCancelClicked();
    void trackDone() override;
    void trackMoreClicked();

    // Card and connect.
    void trackManageEmails();
    void trackConnectEmail();
    void trackStartConnect(ConnectProvider provider);
    void trackContinueClicked(ConnectProvider provider);
    void trackCompleteConnect(ConnectProvider provider, bool succeeded);
    void trackNotifyClicked(ConnectProvider provider);
    void trackOnboarding(OnboardingStep step, std::optional<std::int64_t> page);
    void trackOnboardingConnect(std::int64_t page);

    /// The feature's event stream: scan completions and stops end the scan's report, cleanup runs and stalls end
    /// the cleanup's; other events change nothing.
    void trackDomainEvent(const InboxSweepModuleDomain::EmailCleanupDomainEvent& event);

    // Reports of the host's generic screens that this feature does not send.
    void trackRescanClicked() override {}
    void trackReviewDetails(const std::string&, const std::string&) override {}
    void trackSearchClicked() override {}
    void trackOptionSelected(const std::string&, const std::string&) override {}
    void trackCategorySelected(const std::string&) override {}
    void trackFilterGroupSelected(const std::string&, const std::string&) override {}
    void trackGroupFilterCellSelected(const std::string&, std::int64_t) override {}
    void trackCleanOrStartFromTile(const std::string&, const std::string&) override {}
    void trackClickBackFromDataManager() override {}
    void trackStartOver() override {}
    void trackManualReview() override {}
    void trackViewLog(bool) override {}
    void trackHideLog() override {}
    void trackLogScreenDone() override {}
    void trackLogScreenReviewRemainingItems() override {}

private:
    struct Host {
        std::shared_ptr<Platform::Analytics::AnalyticsProviderType> provider;
        std::shared_ptr<Platform::Analytics::AnalyticsFDAStatusProviderType> fdaStatus;
        std::shared_ptr<Platform::Analytics::AnalyticsRootAccessProviderType> rootAccess;
        std::shared_ptr<Platform::Analytics::AnalyticsUserStatusProviderType> userStatus;
    };
    using Entries = std::vector<Platform::Analytics::KeyValueType>;

    EmailCleanupAnalyticsTracker(Host host, std::function<std::int64_t()> connectedAccountsCount,
                                 std::function<Platform::Analytics::GmailCleaningEntryPoint()> entryPoint,
                                 std::function<Platform::Analytics::MailConnectEntryPoint()> connectEntryPoint,
                                 Clock clock);

    struct Event {
        std::string_view action;
        std::optional<std::string> label;
        std::optional<std::string> label2;
        std::optional<std::string> value;
        Entries entries;
        std::optional<std::string_view> category;
    };
    void send(Event event) const;

    void addHostEntries(Entries& entries) const;
    void addCommonEntries(Entries& entries, bool withFavorite) const;
    void addUserStatusEntries(Entries& entries) const;
    [[nodiscard]] bool emailConnected() const { return connectedAccountsCount_() > 0; }
    [[nodiscard]] bool insightShown() const { return insightProvider_ && insightProvider_(); }
    [[nodiscard]] std::int64_t foundCount() const { return foundCountProvider_ ? foundCountProvider_() : 0; }
    [[nodiscard]] std::string openCategoryName() const;
    [[nodiscard]] std::string connectEntryText() const;
    [[nodiscard]] std::optional<std::string> openCategorySelectionText() const;

    std::string category_ = "Tool Bench";
    std::string screenName_ = "Email Cleanup";
    std::string toolID_ = "Email Cleanup";
    std::optional<Platform::ModuleKit::ToolboxFlowContext> toolboxContext_;
    std::function<std::int64_t()> foundSizeProvider_;
    std::function<std::int64_t()> foundCountProvider_;
    std::function<bool()> insightProvider_;
    Host analytics_;
    std::function<std::int64_t()> connectedAccountsCount_;
    std::function<Platform::Analytics::GmailCleaningEntryPoint()> entryPoint_;
    std::function<Platform::Analytics::MailConnectEntryPoint()> connectEntryPoint_;
    std::optional<Platform::Analytics::MailConnectEntryPoint> connectEntryInFlow_;
    Platform::ModuleKit::AnalyticsTimeTracker scanTimeTracker_;
    Platform::ModuleKit::AnalyticsTimeTracker cleanupTimeTracker_;
    bool isScanInterrupted_ = false;
    bool hasScanned_ = false;
    bool hasReportedScanEnd_ = false;
    std::unordered_set<InboxSweepModuleDomain::MailCategory> reviewedCategories_;
    std::optional<std::string> openCategoryTileName_;
    std::weak_ptr<EmailCleanupOpenCategoryReporting> openCategory_;
    std::optional<std::string> openCategorySelectionValue_;
    std::optional<InboxSweepModuleDomain::CleanupAction> armedRemovalType_;
    std::optional<std::int64_t> armedMailCount_;
};

} // namespace InboxSweepModule
