#include <InboxSweepModule/Common/Sources/Scan/EmailCleanupScanStack.hpp>

#include <InboxSweepModule/Common/Sources/Gmail/GmailMailActionPerformer.hpp>
#include <InboxSweepModule/Common/Sources/Gmail/GmailMailStorage.hpp>
#include <InboxSweepModule/Common/Sources/Scan/EmailCleanupControllerStatisticsTracker.hpp>

#include <MailboxGateway/Accounts/GmailAccountModel.hpp>

#include <Platform/Publishers/DispatchQueueScheduler.hpp>
#include <Platform/Publishers/UIScheduler.hpp>

namespace InboxSweepModule {

using InboxSweepModuleDomain::EmailAccount;

EmailCleanupScanStack::Schedulers EmailCleanupScanStack::Schedulers::standard() {
    return {
        Platform::Publishers::DispatchQueueScheduler::main(),
        Platform::Publishers::DispatchQueueScheduler::global(Platform::Concurrency::QualityOfService::userInitiated),
        Platform::Publishers::UIScheduler::shared()};
}

EmailCleanupScanningConfig EmailCleanupScanStack::scanningConfig(
    const EmailAccount& account, const InboxSweepModuleConfig& moduleConfig,
    std::shared_ptr<ScanOrchestrator> orchestrator, std::shared_ptr<GmailMailProvider> provider,
    std::shared_ptr<MailboxGateway::GmailMessagesProviderType> messagesProvider,
    std::shared_ptr<InboxSweepModuleDomain::MailActionPerformerType> actionPerformer,
    std::shared_ptr<InboxSweepModuleDomain::MailStorageType> storage,
    std::shared_ptr<InboxSweepModuleNFRService> nfrService, ExecutionEvents onExecutionEvents,
    Platform::Publishers::AnyScheduler mainScheduler) {
    auto listFetchProgress = provider->listFetchProgress();
    auto reportRunCost = [provider, messagesProvider = std::move(messagesProvider), nfrService,
                          phaseTracker = moduleConfig.nfrPhaseTracker] {
        if (nfrService && messagesProvider) {
            reportScanRunCost(*messagesProvider, *nfrService, phaseTracker.get());
        }
    };
    return EmailCleanupScanningConfig{
        account,
        std::move(orchestrator),
        std::move(actionPerformer),
        std::move(storage),
        CleanupBatchSizing::progressive(),
        std::move(listFetchProgress),
        std::move(onExecutionEvents),
        std::move(mainScheduler),
        moduleConfig.nfrPhaseTracker,
        nfrService,
        std::move(reportRunCost),
    };
}

EmailCleanupScanStack EmailCleanupScanStack::make(const EmailAccount& account,
                                                  const InboxSweepModuleConfig& moduleConfig,
                                                  ScanOrchestrator::EventSubject eventSubject,
                                                  std::shared_ptr<InboxSweepModuleNFRService> nfrService,
                                                  ExecutionEvents onExecutionEvents, const Schedulers& schedulers) {
    auto& library = *moduleConfig.mailboxGatewayFactory;
    auto messagesStorage = library.makeMessagesStorage();
    const MailboxGateway::GmailAccountModel libraryAccount{account.email(), account.connectedAt()};
    auto messagesProvider = library.makeMessagesProvider(libraryAccount);

    auto provider = std::make_shared<GmailMailProvider>(messagesProvider, messagesStorage, schedulers.work);

    auto batchExecutor = library.makeBatchExecutor(libraryAccount);
    auto unsubscribeExecutor = library.makeUnsubscribeExecutor(account.email());
    auto actionPerformer = std::make_shared<GmailMailActionPerformer>(
        account.email(), std::move(batchExecutor), std::move(unsubscribeExecutor), messagesStorage, messagesProvider);
    auto storage = std::make_shared<GmailMailStorage>(messagesStorage);

    auto orchestrator = ScanOrchestrator::make(provider, std::move(eventSubject), moduleConfig.excludedSenderDomains,
                                               schedulers.main, ScanOrchestrator::Configuration{0.05, 30.0, 20},
                                               provider->listingWorkDiscovered(), schedulers.main);
    orchestrator->setNFR(nfrService);

    auto statistics = moduleConfig.statistics
                          ? moduleConfig.statistics->moduleStatistics(
                                Platform::Statistics::ScanningModule::toolbox(emailCleanup().rawValue()))
                          : nullptr;
    EmailCleanupScanningModelFactory factory(
        std::move(statistics), std::make_shared<EmailCleanupControllerStatisticsTracker>(), schedulers.ui);

    auto config = scanningConfig(account, moduleConfig, orchestrator, provider, messagesProvider, actionPerformer,
                                 storage, nfrService, std::move(onExecutionEvents), schedulers.main);
    auto model = factory.makeModel(config);

    auto readMarker = std::make_shared<MailReadMarker>(
        account, actionPerformer,
        [orchestrator](const std::vector<InboxSweepModuleDomain::Mail>& mails) {
            orchestrator->applyMailStates(mails);
        },
        schedulers.main);

    return EmailCleanupScanStack{std::move(orchestrator), std::move(model), std::move(provider), std::move(readMarker)};
}

} // namespace InboxSweepModule
