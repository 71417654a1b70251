#pragma once

#include <InboxSweepModule/Common/Sources/Flow/InboxSweepModuleConfig.hpp>
#include <InboxSweepModule/Common/Sources/Gmail/GmailMailProvider.hpp>
#include <InboxSweepModule/Common/Sources/NFR/InboxSweepModuleNFRService.hpp>
#include <InboxSweepModule/Common/Sources/Scan/EmailCleanupScanningModel.hpp>
#include <InboxSweepModule/Common/Sources/Scan/MailReadMarker.hpp>

#include <Platform/Publishers/AnyScheduler.hpp>

#include <functional>
#include <memory>
#include <vector>

namespace InboxSweepModule {

/// What the builder gets for one account's flow.
struct EmailCleanupScanStack {
    /// Where the stack's work runs: `main` for every result and cleanup effect, `work` for the mail provider's
    /// library reads, `ui` for the controller's clean results.
    struct Schedulers {
        Platform::Publishers::AnyScheduler main;
        Platform::Publishers::AnyScheduler work;
        Platform::Publishers::AnyScheduler ui;

        /// The main queue, the user-initiated global queue and the main-thread UI scheduler.
        [[nodiscard]] static Schedulers standard();
    };
    using ExecutionEvents = std::function<void(const std::vector<InboxSweepModuleDomain::EmailCleanupDomainEvent>&)>;

    std::shared_ptr<ScanOrchestrator> scanOrchestrator;
    std::shared_ptr<EmailCleanupScanningModel> model;
    std::shared_ptr<InboxSweepModuleDomain::MailProviderType> mailProvider;
    std::shared_ptr<MailReadMarking> readMarker;

    /// Wires one scan of `account` over the configuration's mail library.
    [[nodiscard]] static EmailCleanupScanStack
    make(const InboxSweepModuleDomain::EmailAccount& account, const InboxSweepModuleConfig& moduleConfig,
         ScanOrchestrator::EventSubject eventSubject, std::shared_ptr<InboxSweepModuleNFRService> nfrService,
         ExecutionEvents onExecutionEvents, const Schedulers& schedulers = Schedulers::standard());

    /// The scanning configuration `make` hands the model factory.
    [[nodiscard]] static EmailCleanupScanningConfig
    scanningConfig(const InboxSweepModuleDomain::EmailAccount& account, const InboxSweepModuleConfig& moduleConfig,
                   std::shared_ptr<ScanOrchestrator> orchestrator, std::shared_ptr<GmailMailProvider> provider,
                   std::shared_ptr<MailboxGateway::GmailMessagesProviderType> messagesProvider,
                   std::shared_ptr<InboxSweepModuleDomain::MailActionPerformerType> actionPerformer,
                   std::shared_ptr<InboxSweepModuleDomain::MailStorageType> storage,
                   std::shared_ptr<InboxSweepModuleNFRService> nfrService, ExecutionEvents onExecutionEvents,
                   Platform::Publishers::AnyScheduler mainScheduler);
};

} // namespace InboxSweepModule
