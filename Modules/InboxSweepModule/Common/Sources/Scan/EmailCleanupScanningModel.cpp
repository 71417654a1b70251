#include <InboxSweepModule/Common/Sources/Scan/EmailCleanupScanningModel.hpp>

#include <InboxSweepModule/Common/Sources/Cleanup/EmailCleanupQueueProgressTransformer.hpp>
#include <InboxSweepModule/Common/Sources/Cleanup/MailCleanupTaskFactory.hpp>
#include <InboxSweepModule/Common/Sources/ResultsTree/EmailCleanupNodesContainer.hpp>

namespace InboxSweepModule {

using InboxSweepModuleDomain::EmailCleanupDomainEvent;
using InboxSweepModuleDomain::MailID;
using InboxSweepModuleDomain::Sender;

EmailCleanupScanningModel::EmailCleanupScanningModel(
    std::shared_ptr<Platform::ModuleKit::ModuleControllerType> controller,
    std::shared_ptr<EmailCleanupNodesContainer> container, std::shared_ptr<InboxSweepModuleScanner> scanner)
    : ScanningModel(container, container, std::move(controller)), container_(std::move(container)),
      scanner_(std::move(scanner)) {}

EmailCleanupScanningModelFactory::EmailCleanupScanningModelFactory(
    std::shared_ptr<Platform::Statistics::ScanningModuleTrackerType> statistics,
    std::shared_ptr<Platform::Statistics::ModuleControllerStatisticsTrackerType<EmailCleanupRootNode>>
        statisticsTracker,
    Platform::Publishers::AnyScheduler cleanResultsScheduler)
    : statistics_(std::move(statistics)), statisticsTracker_(std::move(statisticsTracker)),
      cleanResultsScheduler_(std::move(cleanResultsScheduler)) {}

std::function<void(const std::vector<MailID>&)>
EmailCleanupScanningModelFactory::mailsProcessedHandler(std::weak_ptr<ScanOrchestrator> orchestrator,
                                                        Platform::Publishers::AnyScheduler mainScheduler) {
    return [orchestrator = std::move(orchestrator),
            mainScheduler = std::move(mainScheduler)](const std::vector<MailID>& ids) {
        mainScheduler.schedule([orchestrator, ids] {
            if (const auto held = orchestrator.lock()) {
                if (const auto snapshot = held->mailboxSnapshot()) {
                    snapshot->dropMails(ids);
                }
            }
        });
    };
}

EmailCleanupScanningModelFactory::ExecutionEvents
EmailCleanupScanningModelFactory::executionEventsHandler(ExecutionEvents onExecutionEvents,
                                                         Platform::Publishers::AnyScheduler mainScheduler,
                                                         HideSubscriptionRows hideRows) {
    return [onExecutionEvents = std::move(onExecutionEvents), mainScheduler = std::move(mainScheduler),
            hideRows = std::move(hideRows)](const std::vector<EmailCleanupDomainEvent>& events) {
        if (onExecutionEvents) {
            onExecutionEvents(events);
        }
        std::unordered_set<Sender> senders;
        for (const auto& event : events) {
            if (event.kind() == EmailCleanupDomainEvent::Case::sendersUnsubscribed && event.senders()) {
                senders.insert(event.senders()->begin(), event.senders()->end());
            }
        }
        if (senders.empty() || !hideRows) {
            return;
        }
        mainScheduler.schedule([hideRows, senders = std::move(senders)] { hideRows(senders); });
    };
}

std::function<void(const std::vector<MailID>&)>
EmailCleanupScanningModelFactory::goneMailsHandler(RemoveMails removeMails) {
    return [removeMails = std::move(removeMails)](const std::vector<MailID>& ids) {
        std::unordered_set<MailID> gone(ids.begin(), ids.end());
        if (!gone.empty() && removeMails) {
            removeMails(gone);
        }
    };
}

std::shared_ptr<Platform::Cleaning::MinimumValueDurationTasksProcessor>
EmailCleanupScanningModelFactory::makeTasksProcessor(
    const Platform::Cleaning::CommonModuleCleaner::Resolvers& resolvers) {
    return std::make_shared<Platform::Cleaning::MinimumValueDurationTasksProcessor>(minimumCleanupDuration, resolvers);
}

std::shared_ptr<EmailCleanupScanningModel>
EmailCleanupScanningModelFactory::makeModel(const EmailCleanupScanningConfig& config) {
    const auto box = std::make_shared<ContainerBox>();
    std::weak_ptr<ScanOrchestrator> orchestrator = config.scanOrchestrator;

    auto taskFactory = std::make_shared<MailCleanupTaskFactory>(MailCleanupTaskSettings{
        .account = config.account,
        .performer = config.actionPerformer,
        .storage = config.storage,
        .batchSizing = config.cleanupBatchSizing,
        .onMailsProcessed = mailsProcessedHandler(orchestrator, config.mainScheduler),
        .onExecutionEvents = executionEventsHandler(config.onExecutionEvents, config.mainScheduler,
                                                    [box](const std::unordered_set<Sender>& senders) {
                                                        if (const auto container = box->container.lock()) {
                                                            container->hideSubscriptionRows(senders);
                                                        }
                                                    }),
        .nfr = config.nfrExecutionTracker,
        .clock = nullptr,
    });

    // The container reads the storage's endpoints (none without storage) once now.
    auto container =
        EmailCleanupNodesContainer::make(config.account, taskFactory, config.storage, config.mainScheduler);
    box->container = container;

    std::weak_ptr<EmailCleanupNodesContainer> weakContainer = container;
    auto scanner = InboxSweepModuleScanner::make(InboxSweepModuleScanner::Dependencies{
        .orchestrator = config.scanOrchestrator,
        .account = config.account,
        .listFetchProgress = config.listFetchProgress,
        .foldScheduler = config.mainScheduler,
        .uiScheduler = config.mainScheduler,
        .processSnapshot =
            [weakContainer](const std::shared_ptr<InboxSweepModuleDomain::MailboxSnapshot>& snapshot) {
                if (const auto held = weakContainer.lock()) {
                    held->fold(snapshot);
                }
            },
        .processRefreshedMails =
            [weakContainer](const std::vector<InboxSweepModuleDomain::Mail>& mails) {
                if (const auto held = weakContainer.lock()) {
                    held->applyRefreshedMails(mails);
                }
            },
        .processGoneMails = goneMailsHandler([weakContainer](const std::unordered_set<MailID>& ids) {
            if (const auto held = weakContainer.lock()) {
                held->removeMails(ids);
            }
        }),
        .phaseTracker = config.nfrPhaseTracker,
        .reportRunCost = config.reportRunCost,
        .foldInterval = 2.5,
    });

    // The scanner holds nothing of the controller, so the controller's factory may hold it.
    Platform::ModuleKit::CommonModuleControllerScannerFactory scannerFactory(
        [scanner, statistics = statistics_]() -> Platform::ModuleKit::CommonModuleControllerScannerFactory::Made {
            return {scanner, statistics};
        });

    auto cleaner = std::make_shared<Platform::Cleaning::CommonModuleCleaner>(
        Platform::Cleaning::CommonModuleCleaner::Resolvers{},
        std::make_shared<EmailCleanupQueueProgressTransformer>(config.account.email()), nullptr, nullptr,
        [](const Platform::Cleaning::CommonModuleCleaner::Resolvers& resolvers)
            -> std::shared_ptr<Platform::Cleaning::TasksProcessorType> { return makeTasksProcessor(resolvers); });

    auto controller = std::make_shared<Platform::ModuleKit::CommonModuleController<EmailCleanupRootNode>>(
        std::move(scannerFactory), std::move(cleaner), container, statisticsTracker_, cleanResultsScheduler_);

    return std::make_shared<EmailCleanupScanningModel>(std::move(controller), std::move(container), std::move(scanner));
}

std::shared_ptr<Platform::ModuleKit::ScanningModel<EmailCleanupRootNode>>
EmailCleanupScanningModelFactory::makeScanningModel(const EmailCleanupScanningConfig& config) {
    return makeModel(config);
}

} // namespace InboxSweepModule
