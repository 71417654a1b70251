#include <InboxSweepModule/Common/Sources/Flow/InboxSweepModuleConfig.hpp>

namespace InboxSweepModule {

namespace {

ScanErrorPresentation& presentationSlot() {
    static ScanErrorPresentation slot;
    return slot;
}

} // namespace

const Platform::ModuleKit::FlowID& emailCleanup() {
    static const Platform::ModuleKit::FlowID identifier("email-cleanup");
    return identifier;
}

void setScanErrorPresentation(ScanErrorPresentation presentation) {
    presentationSlot() = std::move(presentation);
}

const ScanErrorPresentation& scanErrorPresentation() {
    return presentationSlot();
}

InboxSweepModuleConfig::InboxSweepModuleConfig(
    std::shared_ptr<MailboxGateway::MailboxGatewayFactoryType> mailboxGatewayFactory,
    std::shared_ptr<EmailCleanupPreferencesType> preferences, std::shared_ptr<InboxSweepModuleAnalytics> analytics,
    std::shared_ptr<Platform::Statistics::TallyServiceType> statistics,
    std::shared_ptr<Platform::NFRTelemetry::SparrowickNFRServiceType> nfrService,
    std::shared_ptr<const Platform::NFRTelemetry::ModuleTelemetryFactoryProvider> nfrTelemetryEventFactory,
    std::shared_ptr<Platform::NFRTelemetry::NFRPipelineTracker> nfrPhaseTracker, std::function<void()> provideFeedback,
    ModalPresenterProvider modalPresenter,
    std::function<Platform::Analytics::GmailCleaningEntryPoint()> gmailEntryPoint,
    std::function<Platform::Analytics::MailConnectEntryPoint()> connectEntryPoint,
    InboxSweepModuleDomain::ExcludedSenderDomains excludedSenderDomains)
    : mailboxGatewayFactory(std::move(mailboxGatewayFactory)), preferences(std::move(preferences)),
      analytics(std::move(analytics)), statistics(std::move(statistics)), nfrService(std::move(nfrService)),
      nfrTelemetryEventFactory(std::move(nfrTelemetryEventFactory)), nfrPhaseTracker(std::move(nfrPhaseTracker)),
      provideFeedback(std::move(provideFeedback)), excludedSenderDomains(std::move(excludedSenderDomains)),
      gmailEntryPoint(std::move(gmailEntryPoint)), connectEntryPoint(std::move(connectEntryPoint)),
      presentScanError(
          [modalPresenter = std::move(modalPresenter)](const ScanErrorState& state, ScanErrorCompletion completion) {
              auto presenter = modalPresenter ? modalPresenter() : nullptr;
              const auto& present = scanErrorPresentation();
              if (!presenter || !present) {
                  if (completion) {
                      completion(ScanErrorChoice::dismissed);
                  }
                  return;
              }
              present(state, std::move(presenter), std::move(completion));
          }) {}

} // namespace InboxSweepModule
