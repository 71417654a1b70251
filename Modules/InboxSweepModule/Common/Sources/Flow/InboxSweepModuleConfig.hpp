#pragma once

#include <InboxSweepModule/Common/Sources/Flow/ScanErrorChoice.hpp>
#include <InboxSweepModule/Common/Sources/Preferences/EmailCleanupPreferencesType.hpp>
#include <InboxSweepModule/Common/Sources/Scan/ScanStage.hpp>

#include <InboxSweepModuleDomain/Scan/ExcludedSenderDomains.hpp>

#include <MailboxGateway/MailboxGatewayFactoryType.hpp>

#include <Platform/Analytics/AnalyticsFDAStatusProviderType.hpp>
#include <Platform/Analytics/AnalyticsLaunchSourceProviderType.hpp>
#include <Platform/Analytics/AnalyticsProviderType.hpp>
#include <Platform/Analytics/AnalyticsRootAccessProviderType.hpp>
#include <Platform/Analytics/AnalyticsUserStatusProviderType.hpp>
#include <Platform/Analytics/GmailCleaningEntryPoint.hpp>
#include <Platform/Analytics/MailConnectEntryPoint.hpp>
#include <Platform/NFRTelemetry/ModuleTelemetryFactoryProvider.hpp>
#include <Platform/NFRTelemetry/NFRPipelineTracker.hpp>
#include <Platform/NFRTelemetry/SparrowickNFRServiceType.hpp>
#include <Platform/Statistics/TallyServiceType.hpp>

#include <concepts>
#include <functional>
#include <memory>

namespace Platform::ViewKit {
class ModalPresenterType;
}

namespace InboxSweepModule {

/// The host's analytics as the feature takes it: one provider that answers all five host analytics protocols.
class InboxSweepModuleAnalytics final : public Platform::Analytics::AnalyticsFDAStatusProviderType,
                                        public Platform::Analytics::AnalyticsLaunchSourceProviderType,
                                        public Platform::Analytics::AnalyticsProviderType,
                                        public Platform::Analytics::AnalyticsRootAccessProviderType,
                                        public Platform::Analytics::AnalyticsUserStatusProviderType {
public:
    template <class Host>
    requires std::derived_from<Host, Platform::Analytics::AnalyticsFDAStatusProviderType> &&
        std::derived_from<Host, Platform::Analytics::AnalyticsLaunchSourceProviderType> &&
        std::derived_from<Host, Platform::Analytics::AnalyticsProviderType> &&
        std::derived_from<Host, Platform::Analytics::AnalyticsRootAccessProviderType> &&
        std::derived_from<Host, Platform::Analytics::AnalyticsUserStatusProviderType>
    explicit InboxSweepModuleAnalytics(std::shared_ptr<Host> host)
        : fdaStatus_(host), launchSource_(host), provider_(host), rootAccess_(host), userStatus_(host) {}

    [[nodiscard]] std::optional<Platform::Analytics::CustomDimension> fdaStatusDimension() const override {
        return fdaStatus_->fdaStatusDimension();
    }
    [[nodiscard]] std::optional<Platform::Analytics::CustomDimension> launchSourceDimension() const override {
        return launchSource_->launchSourceDimension();
    }
    [[nodiscard]] std::shared_ptr<Platform::Analytics::AnalyticsType> analytics() const override {
        return provider_->analytics();
    }
    [[nodiscard]] std::vector<Platform::Analytics::CustomDimension> customDimensions() const override {
        return userStatus_->customDimensions();
    }
    [[nodiscard]] std::optional<Platform::Analytics::CustomDimension> rootAccessDimension() const override {
        return rootAccess_->rootAccessDimension();
    }
    [[nodiscard]] std::optional<Platform::Analytics::CustomDimension> userStatusDimension() const override {
        return userStatus_->userStatusDimension();
    }

private:
    std::shared_ptr<Platform::Analytics::AnalyticsFDAStatusProviderType> fdaStatus_;
    std::shared_ptr<Platform::Analytics::AnalyticsLaunchSourceProviderType> launchSource_;
    std::shared_ptr<Platform::Analytics::AnalyticsProviderType> provider_;
    std::shared_ptr<Platform::Analytics::AnalyticsRootAccessProviderType> rootAccess_;
    std::shared_ptr<Platform::Analytics::AnalyticsUserStatusProviderType> userStatus_;
};

using ModalPresenterProvider = std::function<std::shared_ptr<Platform::ViewKit::ModalPresenterType>()>;
using ScanErrorCompletion = std::function<void(ScanErrorChoice)>;
/// Shows the scan error modal on a presenter and reports the user's choice.
using ScanErrorPresentation = std::function<void(
    const ScanErrorState&, std::shared_ptr<Platform::ViewKit::ModalPresenterType>, ScanErrorCompletion)>;

/// The scan error modal's presentation, which the feature's widgets install when they start (this library draws
/// nothing). Main thread only.
void setScanErrorPresentation(ScanErrorPresentation presentation);
[[nodiscard]] const ScanErrorPresentation& scanErrorPresentation();

/// Everything the host lends the feature.
struct InboxSweepModuleConfig {
    /// `modalPresenter` is asked for the current presenter at each scan error; it is not kept otherwise.
    InboxSweepModuleConfig(
        std::shared_ptr<MailboxGateway::MailboxGatewayFactoryType> mailboxGatewayFactory,
        std::shared_ptr<EmailCleanupPreferencesType> preferences, std::shared_ptr<InboxSweepModuleAnalytics> analytics,
        std::shared_ptr<Platform::Statistics::TallyServiceType> statistics,
        std::shared_ptr<Platform::NFRTelemetry::SparrowickNFRServiceType> nfrService,
        std::shared_ptr<const Platform::NFRTelemetry::ModuleTelemetryFactoryProvider> nfrTelemetryEventFactory,
        std::shared_ptr<Platform::NFRTelemetry::NFRPipelineTracker> nfrPhaseTracker,
        std::function<void()> provideFeedback, ModalPresenterProvider modalPresenter,
        std::function<Platform::Analytics::GmailCleaningEntryPoint()> gmailEntryPoint,
        std::function<Platform::Analytics::MailConnectEntryPoint()> connectEntryPoint,
        InboxSweepModuleDomain::ExcludedSenderDomains excludedSenderDomains);

    std::shared_ptr<MailboxGateway::MailboxGatewayFactoryType> mailboxGatewayFactory;
    std::shared_ptr<EmailCleanupPreferencesType> preferences;
    std::shared_ptr<InboxSweepModuleAnalytics> analytics;
    std::shared_ptr<Platform::Statistics::TallyServiceType> statistics;
    std::shared_ptr<Platform::NFRTelemetry::SparrowickNFRServiceType> nfrService;
    std::shared_ptr<const Platform::NFRTelemetry::ModuleTelemetryFactoryProvider> nfrTelemetryEventFactory;
    std::shared_ptr<Platform::NFRTelemetry::NFRPipelineTracker> nfrPhaseTracker;
    std::function<void()> provideFeedback;
    InboxSweepModuleDomain::ExcludedSenderDomains excludedSenderDomains;
    std::function<Platform::Analytics::GmailCleaningEntryPoint()> gmailEntryPoint;
    std::function<Platform::Analytics::MailConnectEntryPoint()> connectEntryPoint;
    /// Shows the scan error modal; completes with `dismissed` at once without a presenter or a presentation.
    std::function<void(const ScanErrorState&, ScanErrorCompletion)> presentScanError;
};

} // namespace InboxSweepModule
