#pragma once

#include <InboxSweepModule/Common/Sources/Cleanup/CleanupBatchSizing.hpp>
#include <InboxSweepModule/Common/Sources/NFR/NFRTrackerTypes.hpp>
#include <InboxSweepModule/Common/Sources/ResultsTree/EmailCleanupRootNode.hpp>
#include <InboxSweepModule/Common/Sources/Scan/InboxSweepModuleScanner.hpp>
#include <InboxSweepModule/Common/Sources/Scan/ScanOrchestrator.hpp>

#include <InboxSweepModuleDomain/Contracts/MailServiceContracts.hpp>
#include <InboxSweepModuleDomain/Events/EmailCleanupDomainEvent.hpp>

#include <Platform/Cleaning/MinimumValueDurationTasksProcessor.hpp>
#include <Platform/ModuleKit/Module/ScanningModel.hpp>
#include <Platform/NFRTelemetry/NFRPipelineTracker.hpp>
#include <Platform/Publishers/AnyScheduler.hpp>
#include <Platform/Publishers/UIScheduler.hpp>
#include <Platform/Statistics/ModuleControllerStatisticsTrackerType.hpp>
#include <Platform/Statistics/ScanningModuleTrackerType.hpp>

#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

namespace InboxSweepModule {

class EmailCleanupNodesContainer;

/// What one account's scanning model is made from.
struct EmailCleanupScanningConfig {
    InboxSweepModuleDomain::EmailAccount account;
    std::shared_ptr<ScanOrchestrator> scanOrchestrator;
    std::shared_ptr<InboxSweepModuleDomain::MailActionPerformerType> actionPerformer;
    /// None: no checkpoints, no dropped mails and no remembered endpoints.
    std::shared_ptr<InboxSweepModuleDomain::MailStorageType> storage;
    CleanupBatchSizing cleanupBatchSizing = CleanupBatchSizing::progressive();
    /// Mail identifiers listed so far.
    Platform::Publishers::AnyPublisher<std::int64_t, Platform::Publishers::Never> listFetchProgress;
    std::function<void(const std::vector<InboxSweepModuleDomain::EmailCleanupDomainEvent>&)> onExecutionEvents;
    /// Where cleanup results are applied.
    Platform::Publishers::AnyScheduler mainScheduler;
    std::shared_ptr<Platform::NFRTelemetry::NFRPipelineTracker> nfrPhaseTracker;
    std::shared_ptr<EmailCleanupNFRTrackingType> nfrExecutionTracker;
    std::function<void()> reportRunCost;
};

/// The nodes container, once it exists, for the closures made before it.
class ContainerBox {
public:
    std::weak_ptr<EmailCleanupNodesContainer> container;
};

/// The host framework's scanning model of one account's scan: the base holds the module controller and the nodes
/// container (as items container and node provider); this holds the module scanner, which holds the orchestrator.
class EmailCleanupScanningModel final : public Platform::ModuleKit::ScanningModel<EmailCleanupRootNode> {
public:
    EmailCleanupScanningModel(std::shared_ptr<Platform::ModuleKit::ModuleControllerType> controller,
                              std::shared_ptr<EmailCleanupNodesContainer> container,
                              std::shared_ptr<InboxSweepModuleScanner> scanner);

    [[nodiscard]] const std::shared_ptr<InboxSweepModuleScanner>& scanner() const { return scanner_; }
    [[nodiscard]] const std::shared_ptr<EmailCleanupNodesContainer>& container() const { return container_; }

private:
    std::shared_ptr<EmailCleanupNodesContainer> container_;
    std::shared_ptr<InboxSweepModuleScanner> scanner_;
};

/// Makes the scanning model of one account's scan: cleanup task factory, nodes container, module scanner,
/// cleaner and module controller, each closure pointing back up held weakly.
class EmailCleanupScanningModelFactory final
    : public Platform::ModuleKit::ScanningModelFactoryType<EmailCleanupScanningConfig, EmailCleanupRootNode> {
public:
    /// Seconds a cleanup run stays in the queue at least.
    static constexpr double minimumCleanupDuration = 2.0;

    EmailCleanupScanningModelFactory(
        std::shared_ptr<Platform::Statistics::ScanningModuleTrackerType> statistics,
        std::shared_ptr<Platform::Statistics::ModuleControllerStatisticsTrackerType<EmailCleanupRootNode>>
            statisticsTracker,
        Platform::Publishers::AnyScheduler cleanResultsScheduler = Platform::Publishers::UIScheduler::shared());

    [[nodiscard]] std::shared_ptr<Platform::ModuleKit::ScanningModel<EmailCleanupRootNode>>
    makeScanningModel(const EmailCleanupScanningConfig& config) override;
    /// The same model, typed.
    [[nodiscard]] std::shared_ptr<EmailCleanupScanningModel> makeModel(const EmailCleanupScanningConfig& config);

    using ExecutionEvents = std::function<void(const std::vector<InboxSweepModuleDomain::EmailCleanupDomainEvent>&)>;
    using HideSubscriptionRows = std::function<void(const std::unordered_set<InboxSweepModuleDomain::Sender>&)>;
    using RemoveMails = std::function<void(const std::unordered_set<InboxSweepModuleDomain::MailID>&)>;

    /// Drops the processed mails from the orchestrator's current snapshot on `mainScheduler`, while both exist.
    [[nodiscard]] static std::function<void(const std::vector<InboxSweepModuleDomain::MailID>&)>
    mailsProcessedHandler(std::weak_ptr<ScanOrchestrator> orchestrator,
                          Platform::Publishers::AnyScheduler mainScheduler);
    /// Hands the events to `onExecutionEvents`, then the senders of all their unsubscribes, as one set, to
    /// `hideRows` on `mainScheduler`, when there are any.
    [[nodiscard]] static ExecutionEvents executionEventsHandler(ExecutionEvents onExecutionEvents,
                                                                Platform::Publishers::AnyScheduler mainScheduler,
                                                                HideSubscriptionRows hideRows);
    /// Hands vanished mails to `removeMails` as a set, when there are any.
    [[nodiscard]] static std::function<void(const std::vector<InboxSweepModuleDomain::MailID>&)>
    goneMailsHandler(RemoveMails removeMails);

    /// The cleaner's processor for one run.
    [[nodiscard]] static std::shared_ptr<Platform::Cleaning::MinimumValueDurationTasksProcessor>
    makeTasksProcessor(const Platform::Cleaning::CommonModuleCleaner::Resolvers& resolvers);

    [[nodiscard]] const std::shared_ptr<Platform::Statistics::ScanningModuleTrackerType>& statistics() const {
        return statistics_;
    }
    [[nodiscard]] const std::shared_ptr<
        Platform::Statistics::ModuleControllerStatisticsTrackerType<EmailCleanupRootNode>>&
    statisticsTracker() const {
        return statisticsTracker_;
    }

private:
    std::shared_ptr<Platform::Statistics::ScanningModuleTrackerType> statistics_;
    std::shared_ptr<Platform::Statistics::ModuleControllerStatisticsTrackerType<EmailCleanupRootNode>>
        statisticsTracker_;
    Platform::Publishers::AnyScheduler cleanResultsScheduler_;
};

} // namespace InboxSweepModule
