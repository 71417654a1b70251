/*
 * Builds a working InboxSweepModuleBuilder over fakes, so that tests drive the real builder and
 * read back what it did. BuilderFixture hands its fakes to the configuration and keeps pointers to
 * them; a test seeds them, calls reconcile to get an active account, then looks at sentEvents,
 * analyticsEvents or presentedErrors. FlowRunnerFixture adds a scan flow maker that notes each
 * request the builder passes to it. Both install hooks outside themselves that capture the
 * fixture, and their destructors take these out again.
 */
#pragma once

#include <InboxSweepModule/Common/Sources/Flow/InboxSweepModuleConfig.hpp>
#include <InboxSweepModule/Common/Sources/InboxSweepModuleBuilder.hpp>
#include <InboxSweepModule/Common/Sources/Preferences/EmailCleanupPreferences.hpp>
#include <InboxSweepModule/Testing/FakeGatewayFactory.hpp>
#include <InboxSweepModule/Testing/FakeGmailServices.hpp>

#include <MailboxGateway/Testing/FakeMessagesStorage.hpp>

#include <Platform/Analytics/Testing/StubAnalyticsProvider.hpp>
#include <Platform/Concurrency/MainRunLoop.hpp>
#include <Platform/LogKit/Testing/RecordingLogKit.hpp>
#include <Platform/ModuleKit/Testing/RecordingModuleNavigator.hpp>
#include <Platform/NFRTelemetry/Testing/RecordingNFRPipelineTracker.hpp>
#include <Platform/NFRTelemetry/Testing/RecordingNFRService.hpp>
#include <Platform/Preferences/InMemoryPreferenceStorage.hpp>
#include <Platform/Statistics/Testing/RecordingTallyService.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

namespace InboxSweepModule::Testing {

/// Runs main-thread jobs until `done` holds; fails the test instead of hanging when it never does.
inline bool runMainUntil(const std::function<bool()>& done) {
    // The steady clock keeps the limit at 60 seconds even if the wall clock is changed. It is read
    // only between passes, so a job that blocks inside runUntilIdle is not cut short.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        // Jobs run before the check, and the check comes before the deadline, so a condition met
        // by the last pass still counts when the time is already up.
        Platform::Concurrency::MainRunLoop::main().runUntilIdle();
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            // Nonfatal, and usable in a function that returns bool, which FAIL() is not. The test
            // carries on afterwards, so a caller that depends on the condition has to look at the
            // result.
            ADD_FAILURE() << "the condition never held";
            return false;
        }
        std::this_thread::yield();
    }
}

/// A builder over the mail library's fake factory and recording host kits, in English. Events it sends are kept as
/// their case names ("activeAccountChanged b@x.org" for the account ones). Scan errors are presented through a
/// recording presentation that answers `scanErrorChoice`, and the one installed before (the widgets' modal in a
/// program that links them) comes back when the fixture goes.
struct BuilderFixture {
    // The member initializers have run by the time this body does, so previousPresentation already
    // holds the earlier presentation when the recording one replaces it.
    BuilderFixture() {
        ::setenv("LANG", "en_US.UTF-8", 1);
        setScanErrorPresentation([this](const ScanErrorState& state, auto, ScanErrorCompletion done) {
            // Records first, then answers before returning. scanErrorChoice is read at each
            // presentation, so a test can change the answer between two errors.
            presentedErrors.push_back(state);
            done(scanErrorChoice);
        });
    }
    // Runs before the members are destroyed, so the installed lambda never outlives the
    // presentedErrors it writes to.
    ~BuilderFixture() { setScanErrorPresentation(std::move(previousPresentation)); }
    // Several lambdas capture `this`; in a copy they would go on writing to the first fixture.
    BuilderFixture(const BuilderFixture&) = delete;
    BuilderFixture& operator=(const BuilderFixture&) = delete;

    // Has to be read during member initialization: once the constructor body has run,
    // scanErrorPresentation() would give back the recording presentation.
    ScanErrorPresentation previousPresentation = scanErrorPresentation();

    std::shared_ptr<MailboxGateway::Testing::FakeMessagesStorage> store =
        std::make_shared<MailboxGateway::Testing::FakeMessagesStorage>();
    std::shared_ptr<FakeMessagesProvider> messages = std::make_shared<FakeMessagesProvider>();
    std::shared_ptr<FakeBatchExecutor> batches = std::make_shared<FakeBatchExecutor>();
    // Takes the three fakes declared above, which must therefore stay above it. The factory shares
    // them with the fixture, so what a test puts into `store` or `messages` is what the factory
    // holds.
    std::shared_ptr<FakeGatewayFactory> library = [this] {
        auto made = std::make_shared<FakeGatewayFactory>();
        made->messagesStorage = store;
        made->messagesProvider = messages;
        made->batchExecutor = batches;
        made->unsubscribeExecutor = std::make_shared<FakeUnsubscribeExecutor>();
        return made;
    }();
    std::vector<ScanErrorState> presentedErrors;
    ScanErrorChoice scanErrorChoice = ScanErrorChoice::dismissed;
    // The configuration only hands the presenter on; the recording presentation never draws on it.
    std::shared_ptr<int> presenterOwner = std::make_shared<int>(0);
    std::shared_ptr<Platform::LogKit::Testing::RecordingLogKit> log =
        std::make_shared<Platform::LogKit::Testing::RecordingLogKit>();
    std::shared_ptr<EmailCleanupPreferences> preferences =
        std::make_shared<EmailCleanupPreferences>(std::make_shared<Platform::Preferences::InMemoryPreferenceStorage>());
    // Receives the analytics that the configuration's InboxSweepModuleAnalytics wraps;
    // analyticsEvents reads them back through its recorder.
    std::shared_ptr<Platform::Analytics::Testing::StubAnalyticsProvider> host =
        std::make_shared<Platform::Analytics::Testing::StubAnalyticsProvider>();
    std::shared_ptr<Platform::Statistics::Testing::RecordingTallyService> statistics =
        std::make_shared<Platform::Statistics::Testing::RecordingTallyService>();
    std::shared_ptr<Platform::NFRTelemetry::Testing::RecordingNFRService> nfr =
        std::make_shared<Platform::NFRTelemetry::Testing::RecordingNFRService>();
    // Goes up by one for each call of the feedback callback given to the configuration.
    int feedbacks = 0;
    // Members are initialized in declaration order, so the library, preferences, host, statistics,
    // nfr and log used here must be declared above the builder.
    std::shared_ptr<InboxSweepModuleBuilder> builder = InboxSweepModuleBuilder::make(
        InboxSweepModuleConfig(
            library, preferences, std::make_shared<InboxSweepModuleAnalytics>(host), statistics, nfr,
            std::make_shared<const Platform::NFRTelemetry::ModuleTelemetryFactoryProvider>(),
            std::make_shared<Platform::NFRTelemetry::Testing::RecordingNFRPipelineTracker>(), [this] { ++feedbacks; },
            [this] {
                // The aliasing constructor shares ownership of the int while pointing at its
                // address under the presenter's type. The result is non-null and keeps the int
                // alive, but no presenter object exists behind it, so it may only be passed along.
                return std::shared_ptr<Platform::ViewKit::ModalPresenterType>(
                    presenterOwner, reinterpret_cast<Platform::ViewKit::ModalPresenterType*>(presenterOwner.get()));
            },
            [] { return Platform::Analytics::GmailCleaningEntryPoint::toolBench; },
            [] { return Platform::Analytics::MailConnectEntryPoint::toolBench; },
            InboxSweepModuleDomain::ExcludedSenderDomains(std::unordered_set<std::string>{})),
        Platform::LogKit::LogCategory("email.cleanup", log));

    std::mutex eventsMutex;
    std::vector<std::string> events; // guarded by eventsMutex
    // Declared after the builder it subscribes to and after the mutex and list the sink uses.
    // Being last, it is destroyed first, which ends the subscription while those still exist.
    Platform::Publishers::AnyCancellable eventSubscription =
        builder->eventPublisher().sink([this](const InboxSweepModuleDomain::EmailCleanupDomainEvent& event) {
            std::lock_guard lock(eventsMutex);
            events.push_back(eventName(event));
        });

    /// Stores the accounts in the library and reconciles, until the registry has an active account.
    void reconcile(std::vector<std::string> emails) {
        // Replaces the whole list, so accounts from an earlier call remain only if they are named
        // again.
        library->accountsStore->emails = std::move(emails);
        builder->launchReconcile();
        // Needs a list that leads to an active account, or the wait runs to its deadline and adds
        // a failure. If an account is active already, the wait can end after a single pass of the
        // main loop.
        runMainUntil([this] { return builder->hasActiveAccount(); });
    }
    [[nodiscard]] std::vector<std::string> sentEvents() {
        // The copy is made under the lock, so the caller can go through it while further events
        // come in.
        std::lock_guard lock(eventsMutex);
        return events;
    }
    /// The analytics events as "action[ label2]".
    [[nodiscard]] std::vector<std::string> analyticsEvents() const {
        std::vector<std::string> texts;
        for (const auto& event : host->recorder->events()) {
            // An action "open" with label2 "x" gives "open x"; without a label2 it gives just
            // "open", with no trailing space.
            texts.push_back(event.action + (event.label2 ? " " + *event.label2 : ""));
        }
        return texts;
    }

    // An account event without an address ends in "-", as in "accountConnected -", so it stays
    // distinct from one with an address.
    [[nodiscard]] static std::string eventName(const InboxSweepModuleDomain::EmailCleanupDomainEvent& event) {
        using Case = InboxSweepModuleDomain::EmailCleanupDomainEvent::Case;
        switch (event.kind()) {
        case Case::activeAccountChanged:
            return "activeAccountChanged " + event.email().value_or("-");
        case Case::accountConnected:
            return "accountConnected " + event.email().value_or("-");
        case Case::accountDisconnected:
            return "accountDisconnected " + event.email().value_or("-");
        case Case::scanCompleted:
            return "scanCompleted";
        case Case::cleanupExecuted:
            return "cleanupExecuted";
        // Kinds not listed still leave an entry, so the number and order of the recorded events
        // stay true.
        default:
            return "other";
        }
    }
};

/// The flow runner of the host kit in these tests: keeps what each request handed it and answers a flow.
class RecordingFlow final : public Platform::ModuleKit::FlowCoordinatorType {
public:
    // Does nothing, so starting the flow has no effect. The recording is done by the maker in
    // FlowRunnerFixture, not here.
    void start() override {}
};

// Filled by position in FlowRunnerFixture's maker, so the order of the fields must match the order
// of the values there.
struct RecordedRequest {
    EmailCleanupFlowContext context;
    std::shared_ptr<ScanOrchestrator> orchestrator;
    std::shared_ptr<EmailCleanupScanningModel> model;
    std::shared_ptr<Platform::ModuleKit::ModuleFlowNavigatorType> navigator;
    // Weak, so a record does not keep the delegate alive; the fixture's own `delegate` does that.
    std::weak_ptr<Platform::ModuleKit::FlowCoordinatorDelegate> delegate;
    std::shared_ptr<EmailCleanupAnalyticsTracker> analytics;
    Platform::Publishers::AnyPublisher<ScanUIState, Platform::Publishers::Never> uiState;
};

/// A builder whose scan flows are made by a recording flow runner in place of the widgets' custom flow factory.
struct FlowRunnerFixture : BuilderFixture {
    FlowRunnerFixture() {
        InboxSweepModuleBuilder::setScanFlowMaker([this](const InboxSweepModuleBuilder::ScanFlowRequest& request) {
            // Copies the parts out of the request, which is only a reference, so tests can examine
            // them after the maker has returned.
            requests.push_back({request.context, request.parts.stack.scanOrchestrator, request.parts.stack.model,
                                request.navigator, request.delegate, request.analytics, request.parts.uiState});
            return std::make_shared<RecordingFlow>();
        });
    }
    // The maker is static and captures this fixture, so it has to be cleared before `requests`
    // goes.
    ~FlowRunnerFixture() { InboxSweepModuleBuilder::setScanFlowMaker(nullptr); }

    std::vector<RecordedRequest> requests;
    std::shared_ptr<Platform::ModuleKit::ModuleFlowNavigatorType> navigator =
        std::make_shared<Platform::ModuleKit::Testing::RecordingModuleNavigator>();
    std::shared_ptr<Platform::ModuleKit::FlowCoordinatorDelegate> delegate =
        std::make_shared<Platform::ModuleKit::FlowCoordinatorDelegate>();

    // Asks the builder for a flow with the fixture's own navigator and delegate, so a test can
    // compare them with those in the recorded request.
    std::shared_ptr<Platform::ModuleKit::FlowCoordinatorType> open(const std::string& flowID) {
        return builder->makeFlowCoordinator(Platform::ModuleKit::FlowID(flowID), navigator, delegate, std::nullopt);
    }
};

} // namespace InboxSweepModule::Testing
