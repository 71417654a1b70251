/*
 * Tests how a cleanup scan is put together, from single closures up to the whole stack. The small
 * tests call the config's error presentation and the factory's handlers directly and record what
 * they pass on. The model tests build a scanning model over fake domain services and look at
 * sharing, lifetime and storage. The stack tests put fakes in the place of the mail library and
 * drive a scan to the tree rows, then a mark-as-read back to one of them. Queued work waits in
 * test schedulers until a test advances or runs them, so a check placed before that step proves
 * that nothing happened too early.
 */
#include "GmailFixtures.hpp"

#include <InboxSweepModule/Common/Sources/Cleanup/MailCleanupTaskFactory.hpp>
#include <InboxSweepModule/Common/Sources/Flow/InboxSweepModuleConfig.hpp>
#include <InboxSweepModule/Common/Sources/ResultsTree/EmailCleanupNodesContainer.hpp>
#include <InboxSweepModule/Common/Sources/Scan/EmailCleanupControllerStatisticsTracker.hpp>
#include <InboxSweepModule/Common/Sources/Scan/EmailCleanupScanStack.hpp>
#include <InboxSweepModule/Testing/FakeGatewayFactory.hpp>
#include <InboxSweepModule/Testing/FakeGmailServices.hpp>
#include <InboxSweepModule/Testing/GmailMessageFields.hpp>

#include <InboxSweepModuleDomain/Testing/FakeMailServices.hpp>
#include <InboxSweepModuleDomain/Tests/MailFixtures.hpp>

#include <MailboxGateway/Testing/FakeMessagesStorage.hpp>

#include <Platform/Analytics/LocalAnalyticsProvider.hpp>
#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/NFRTelemetry/Testing/RecordingNFRService.hpp>
#include <Platform/Publishers/Empty.hpp>
#include <Platform/Publishers/Just.hpp>
#include <Platform/Publishers/Sequence.hpp>
#include <Platform/Publishers/TestScheduler.hpp>
#include <Platform/Statistics/Testing/RecordingTallyService.hpp>

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace InboxSweepModule;
using namespace InboxSweepModuleDomain;
using InboxSweepModuleDomain::Fixtures::mail;
using Platform::Publishers::AnyScheduler;
using Platform::Publishers::Just;
using Platform::Publishers::TestScheduler;
using Events = std::vector<EmailCleanupDomainEvent>;

const EmailAccount stackAccount("ada@example.com", Platform::Foundation::Date(0));

std::shared_ptr<TestScheduler> testScheduler() {
    return std::make_shared<TestScheduler>();
}

// The config only passes presenters along; the scan error tests never draw one, so a handle the test never
// dereferences stands for the host's presenter.
std::shared_ptr<Platform::ViewKit::ModalPresenterType> presenterHandle(const std::shared_ptr<int>& owner) {
    // The aliasing constructor shares the owner's count while pointing at the int's address. Two
    // handles made from one owner compare equal, which the presenter check in the error test
    // relies on.
    return {owner, reinterpret_cast<Platform::ViewKit::ModalPresenterType*>(owner.get())};
}

// Only the three parts that the tests vary are parameters; the other services are null or plain
// defaults. A null library and statistics service are enough for the error test, which builds no
// stack.
InboxSweepModuleConfig moduleConfig(std::shared_ptr<MailboxGateway::MailboxGatewayFactoryType> library,
                                    std::shared_ptr<Platform::Statistics::TallyServiceType> statistics,
                                    ModalPresenterProvider presenter) {
    return InboxSweepModuleConfig(
        std::move(library), nullptr,
        std::make_shared<InboxSweepModuleAnalytics>(std::make_shared<Platform::Analytics::LocalAnalyticsProvider>()),
        std::move(statistics), nullptr, nullptr, nullptr, [] {}, std::move(presenter),
        [] { return Platform::Analytics::GmailCleaningEntryPoint{}; },
        [] { return Platform::Analytics::MailConnectEntryPoint{}; },
        ExcludedSenderDomains(std::unordered_set<std::string>{}));
}

TEST(InboxSweepModuleConfig, ScanErrorAsksThePresenterAtEachCallAndDismissesWithoutOne) {
    // The installed presentation is shared state, so it is saved here and put back at the end. The
    // loop uses EXPECT and no ASSERT, since a fatal check would return before the restore and
    // leave a closure over locals that no longer exist.
    const ScanErrorPresentation previous = scanErrorPresentation();
    const auto owner = std::make_shared<int>(0);
    struct Case {
        const char* name;
        bool hasPresenter;
        bool hasPresentation;
        bool presented;
    };
    const std::vector<Case> cases{
        {"presenter and presentation", true, true, true},
        {"no presenter", false, true, false},
        {"presentation not installed", true, false, false},
    };
    const ScanErrorState state{3, 10, true, ScanErrorState::Surface::dataManager};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int asked = 0;
        std::vector<ScanErrorState> presentedStates;
        std::vector<ScanErrorChoice> choices;
        auto config = moduleConfig(nullptr, nullptr, [&]() -> std::shared_ptr<Platform::ViewKit::ModalPresenterType> {
            ++asked;
            return c.hasPresenter ? presenterHandle(owner) : nullptr;
        });
        // The closure refers to vectors of this iteration. The next case replaces it, or the
        // restore after the loop does, before anything can call it again.
        setScanErrorPresentation(
            c.hasPresentation
                ? ScanErrorPresentation([&](const ScanErrorState& shown, auto presenter, ScanErrorCompletion done) {
                      EXPECT_EQ(presenter, presenterHandle(owner));
                      presentedStates.push_back(shown);
                      done(ScanErrorChoice::tryAgain);
                  })
                : ScanErrorPresentation());
        // Two calls in a row tell a presenter asked for each time from one cached at the first
        // call: asked must be 2, even when no presentation is installed.
        config.presentScanError(state, [&](ScanErrorChoice choice) { choices.push_back(choice); });
        config.presentScanError(state, [&](ScanErrorChoice choice) { choices.push_back(choice); });
        EXPECT_EQ(asked, 2);
        // When the presenter or the presentation is missing, the caller still gets an answer,
        // dismissed, so it isn't left waiting for its completion.
        const auto expected = c.presented ? ScanErrorChoice::tryAgain : ScanErrorChoice::dismissed;
        EXPECT_EQ(choices, (std::vector<ScanErrorChoice>{expected, expected}));
        EXPECT_EQ(presentedStates.size(), c.presented ? 2U : 0U);
        if (c.presented) {
            EXPECT_EQ(presentedStates[0], state);
        }
    }
    setScanErrorPresentation(previous);
}

TEST(InboxSweepModuleConfig, FlowIdentifierIsMadeOnce) {
    EXPECT_EQ(emailCleanup().rawValue(), "email-cleanup");
    // Addresses are compared, not values: both calls must return a reference to the same object.
    EXPECT_EQ(&emailCleanup(), &emailCleanup());
}

// -- The closures the model factory hands the cleanup task factory and the scanner.

TEST(EmailCleanupScanningModelFactory, ProcessedMailsLeaveTheLiveSnapshotOnTheMainScheduler) {
    const auto main = testScheduler();
    const auto provider = std::make_shared<InboxSweepModuleDomain::Testing::FakeMailProvider>();
    // The total count never arrives, which holds the scan in its estimate, so the snapshot
    // contains just the mails appended below.
    provider->totalMailCountAnswers.setFallback(
        InboxSweepModuleDomain::Testing::ScriptedAnswer<std::int64_t, MailProviderError>::never());
    auto orchestrator = ScanOrchestrator::make(provider, {}, ExcludedSenderDomains(std::unordered_set<std::string>{}),
                                               main, {}, Platform::Publishers::Empty<std::monostate>(), main);
    const auto processed = EmailCleanupScanningModelFactory::mailsProcessedHandler(orchestrator, main);

    processed({MailID("m1")}); // no snapshot yet
    main->advance();
    orchestrator->startScan(stackAccount);
    const auto snapshot = orchestrator->mailboxSnapshot();
    ASSERT_TRUE(snapshot);
    snapshot->append({mail("m1"), mail("m2")});

    processed({MailID("m1")});
    EXPECT_EQ(snapshot->count(), 2) << "dropped on the main scheduler only";
    main->advance();
    EXPECT_EQ(snapshot->count(), 1);

    processed({MailID("m2")});
    // The snapshot variable keeps the snapshot alive for the last check. The removal of m2 is
    // already queued when the orchestrator goes, so a queued closure that owned the orchestrator
    // would take the count down to 0.
    orchestrator.reset();
    main->advance();
    EXPECT_EQ(snapshot->count(), 1) << "nothing once the orchestrator is gone";
}

TEST(EmailCleanupScanningModelFactory, UnsubscribedSendersOfOneRunHideRowsOnceAsOneSet) {
    const Sender a("a@example.com", std::nullopt);
    const Sender b("b@example.com", std::string("B"));
    const Sender c("c@example.com", std::nullopt);
    struct Case {
        const char* name;
        Events events;
        std::vector<std::unordered_set<Sender>> hidden;
    };
    // The third case lists b twice and puts another event between the two unsubscribes: {a, b} and
    // {b, c} merge into the one set {a, b, c}. The first two cases must cause no call at all, not
    // a call with an empty set.
    const std::vector<Case> cases{
        {"no unsubscribe", {EmailCleanupDomainEvent::accountConnected("ada@example.com")}, {}},
        {"empty unsubscribe", {EmailCleanupDomainEvent::sendersUnsubscribed(stackAccount, {})}, {}},
        {"several unsubscribes",
         {EmailCleanupDomainEvent::sendersUnsubscribed(stackAccount, {a, b}),
          EmailCleanupDomainEvent::accountConnected("ada@example.com"),
          EmailCleanupDomainEvent::sendersUnsubscribed(stackAccount, {b, c})},
         {{a, b, c}}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const auto main = testScheduler();
        std::vector<Events> passed;
        std::vector<std::unordered_set<Sender>> hidden;
        const auto handler = EmailCleanupScanningModelFactory::executionEventsHandler(
            [&](const Events& events) { passed.push_back(events); }, main,
            [&](const std::unordered_set<Sender>& senders) { hidden.push_back(senders); });
        handler(entry.events);
        // The events go on at once, within the handler call and unfiltered, while the hiding waits
        // for the scheduler.
        EXPECT_EQ(passed, std::vector<Events>{entry.events});
        EXPECT_TRUE(hidden.empty()) << "rows change on the main scheduler only";
        main->advance();
        EXPECT_EQ(hidden, entry.hidden);
    }
}

TEST(EmailCleanupScanningModelFactory, GoneMailsReachTheContainerOnlyWhenThereAreAny) {
    std::vector<std::unordered_set<MailID>> removed;
    const auto handler = EmailCleanupScanningModelFactory::goneMailsHandler(
        [&](const std::unordered_set<MailID>& ids) { removed.push_back(ids); });
    handler({});
    EXPECT_TRUE(removed.empty());
    // The repeated m1 collapses in the set, so three ids arrive as two. This handler takes no
    // scheduler and calls through at once.
    handler({MailID("m1"), MailID("m2"), MailID("m1")});
    EXPECT_EQ(removed, (std::vector<std::unordered_set<MailID>>{{MailID("m1"), MailID("m2")}}));
}

TEST(EmailCleanupScanningModelFactory, CleanupRunsLastAtLeastTwoSeconds) {
    const auto processor = EmailCleanupScanningModelFactory::makeTasksProcessor({});
    EXPECT_EQ(processor->minimumDuration(), 2.0);
    EXPECT_TRUE(processor->dependencyResolvers().empty());
}

TEST(EmailCleanupControllerStatisticsTracker, CountsTheRootUnderNoCategory) {
    const auto root = EmailCleanupRootNode::make(Platform::Foundation::Date(0), testScheduler());
    EmailCleanupControllerStatisticsTracker tracker;
    // The root is the top of the tree and belongs to no category, so counting it must be accepted
    // and the category lookup must give nullopt.
    tracker.trackCleaned(*root);
    EXPECT_EQ(tracker.cleaningCategory(*root), std::nullopt);
}

// -- The model over fakes of the domain services.

struct StackModelFixture {
    // Declared first because the orchestrator below is built on it. The same queue fills both
    // scheduler parameters there, so running it drains both roles.
    std::shared_ptr<TestScheduler> main = testScheduler();
    std::shared_ptr<InboxSweepModuleDomain::Testing::FakeMailProvider> provider =
        std::make_shared<InboxSweepModuleDomain::Testing::FakeMailProvider>();
    std::shared_ptr<InboxSweepModuleDomain::Testing::FakeMailStorage> storage =
        std::make_shared<InboxSweepModuleDomain::Testing::FakeMailStorage>();
    std::shared_ptr<ScanOrchestrator> orchestrator =
        ScanOrchestrator::make(provider, {}, ExcludedSenderDomains(std::unordered_set<std::string>{}), main, {},
                               Platform::Publishers::Empty<std::monostate>(), main);
    std::vector<Events> passed;

    // Queued deliveries hold the scheduler; running them lets the fixture go.
    ~StackModelFixture() { main->run(); }

    // The storage is a parameter so that a test can pass null. The event closure captures this, so
    // a model made from the config must not deliver events after the fixture is gone. The values
    // are positional and must follow the field order of the struct.
    [[nodiscard]] EmailCleanupScanningConfig config(std::shared_ptr<MailStorageType> withStorage) {
        return EmailCleanupScanningConfig{
            stackAccount,
            orchestrator,
            std::make_shared<InboxSweepModuleDomain::Testing::FakeMailActionPerformer>(),
            std::move(withStorage),
            CleanupBatchSizing::progressive(),
            Just<std::int64_t, Platform::Publishers::Never>(0),
            [this](const Events& events) { passed.push_back(events); },
            main,
            nullptr,
            nullptr,
            [] {},
        };
    }
};

TEST(EmailCleanupScanningModelFactory, ModelHoldsControllerContainerAndScannerOverItsConfig) {
    StackModelFixture f;
    auto model =
        EmailCleanupScanningModelFactory(nullptr, std::make_shared<EmailCleanupControllerStatisticsTracker>(), f.main)
            .makeModel(f.config(f.storage));
    ASSERT_TRUE(model->controller() && model->scanner() && model->container());
    // One container object plays all three roles, which is checked by identity.
    EXPECT_EQ(model->itemsContainer(), model->container());
    EXPECT_EQ(model->nodeProvider(), model->container());
    EXPECT_TRUE(model->container()->moduleTypedNode());

    // The scanner holds the orchestrator; nothing below holds the model, the container or the scanner.
    std::weak_ptr<EmailCleanupNodesContainer> container = model->container();
    // Weak pointers are taken while the model lives and checked after the reset: a reference
    // cycle, or another owner such as one of the closures, would keep them from expiring.
    std::weak_ptr<InboxSweepModuleScanner> scanner = model->scanner();
    model.reset();
    EXPECT_TRUE(container.expired());
    EXPECT_TRUE(scanner.expired());
}

TEST(EmailCleanupScanningModelFactory, EndpointsComeFromTheStorageOrAreEmptyWithoutOne) {
    StackModelFixture f;
    f.storage->rememberUnsubscribedEndpoints({UnsubscribedEndpoints::publishedToken("a@example.com", "https://u")},
                                             stackAccount);
    EmailCleanupScanningModelFactory factory(nullptr, std::make_shared<EmailCleanupControllerStatisticsTracker>(),
                                             f.main);
    // The temporary model lives until the end of the full expression, long enough to read its
    // container. With a null storage the container must still be there and hold empty endpoints.
    EXPECT_FALSE(factory.makeModel(f.config(f.storage))->container()->unsubscribedEndpoints().isEmpty());
    EXPECT_TRUE(factory.makeModel(f.config(nullptr))->container()->unsubscribedEndpoints().isEmpty());
}

// -- The stack over fakes of the mail library.

MailboxGateway::GmailMessageModel storedMessage(std::string id, std::vector<std::string> labels) {
    // Fields not set here keep the defaults of GmailMessageFields. The account email matches
    // stackAccount, under which the tests persist and count messages.
    InboxSweepModule::Testing::GmailMessageFields fields;
    fields.id = std::move(id);
    fields.labelIds = std::move(labels);
    fields.accountEmail = stackAccount.email();
    return fields.make();
}

struct StackFixture {
    std::shared_ptr<InboxSweepModule::Testing::FakeGatewayFactory> library =
        std::make_shared<InboxSweepModule::Testing::FakeGatewayFactory>();
    std::shared_ptr<InboxSweepModule::Testing::FakeMessagesProvider> messages =
        std::make_shared<InboxSweepModule::Testing::FakeMessagesProvider>();
    std::shared_ptr<MailboxGateway::Testing::FakeMessagesStorage> store =
        std::make_shared<MailboxGateway::Testing::FakeMessagesStorage>();
    std::shared_ptr<Platform::Statistics::Testing::RecordingTallyService> statistics =
        std::make_shared<Platform::Statistics::Testing::RecordingTallyService>();
    std::shared_ptr<Platform::NFRTelemetry::Testing::RecordingNFRService> nfrEvents =
        std::make_shared<Platform::NFRTelemetry::Testing::RecordingNFRService>();
    std::shared_ptr<InboxSweepModuleNFRService> nfr = std::make_shared<InboxSweepModuleNFRService>(
        nfrEvents, nullptr, std::make_shared<Platform::Concurrency::ManualClock>());
    // Three separate queues let a test see which one a step runs on. The drain below runs work and
    // main, and leaves ui alone.
    std::shared_ptr<TestScheduler> main = testScheduler();
    std::shared_ptr<TestScheduler> work = testScheduler();
    std::shared_ptr<TestScheduler> ui = testScheduler();
    std::vector<Events> executionEvents;

    StackFixture() {
        library->messagesStorage = store;
        library->messagesProvider = messages;
        library->batchExecutor = std::make_shared<InboxSweepModule::Testing::FakeBatchExecutor>();
        library->unsubscribeExecutor = std::make_shared<InboxSweepModule::Testing::FakeUnsubscribeExecutor>();
    }

    // A stack declared after the fixture is destroyed before it; what it left queued on work and
    // main is run here.
    ~StackFixture() { runAll(); }

    // The event closure captures this, so the fixture must outlive the stack it makes.
    [[nodiscard]] EmailCleanupScanStack make() {
        return EmailCleanupScanStack::make(stackAccount, moduleConfig(library, statistics, nullptr), {}, nfr,
                                           [this](const Events& events) { executionEvents.push_back(events); },
                                           {main, work, ui});
    }

    void runAll() {
        // Work and main can queue tasks on each other, so one pass may not be enough. The fixed
        // count ends the loop without asking whether the queues are empty; a chain with more than
        // fifty crossings would be left unfinished.
        for (int round = 0; round < 50; ++round) {
            work->run();
            main->run();
        }
    }
};

TEST(EmailCleanupScanStack, WiresTheAccountsLibraryPartsWithTheFeaturesConstants) {
    StackFixture f;
    const auto stack = f.make();
    EXPECT_EQ(f.library->makes(), (std::vector<std::string>{"makeMessagesStorage", "makeMessagesProvider",
                                                            "makeBatchExecutor", "makeUnsubscribeExecutor"}));
    EXPECT_EQ(stack.scanOrchestrator->configuration().averageMailLoadSpeed, 0.05);
    EXPECT_EQ(stack.scanOrchestrator->configuration().quickScanOverrun, 30.0);
    EXPECT_EQ(stack.scanOrchestrator->configuration().detailBatchSize, 20);
    EXPECT_EQ(f.statistics->requests(), std::vector<Platform::Statistics::ScanningModule>{
                                            Platform::Statistics::ScanningModule::toolbox("email-cleanup")});

    // The stored count is read on the work scheduler, not the main one.
    f.store->persist({storedMessage("m1", {"INBOX"})}, stackAccount.email());
    std::vector<std::int64_t> counts;
    auto subscription = stack.mailProvider->cachedMailCount(stackAccount)
                            .sink([](const auto&) {}, [&](std::int64_t count) { counts.push_back(count); });
    // Main runs first and must yield nothing; once the work queue runs, the one persisted message
    // gives a count of 1. It was persisted after the stack was made, so the count isn't taken at
    // construction.
    f.main->run();
    EXPECT_TRUE(counts.empty());
    f.work->run();
    EXPECT_EQ(counts, std::vector<std::int64_t>{1});
}

TEST(EmailCleanupScanStack, ScanningConfigSizesBatchesProgressivelyAndDrainsTelemetryOncePerReport) {
    StackFixture f;
    const auto provider = std::make_shared<GmailMailProvider>(f.messages, f.store, f.work);
    const auto config = EmailCleanupScanStack::scanningConfig(
        stackAccount, moduleConfig(f.library, f.statistics, nullptr), nullptr, provider, f.messages,
        std::make_shared<InboxSweepModuleDomain::Testing::FakeMailActionPerformer>(), nullptr, f.nfr, nullptr, f.main);
    EXPECT_EQ(config.cleanupBatchSizing, CleanupBatchSizing::progressive());
    EXPECT_EQ(config.nfrExecutionTracker, f.nfr);

    // Counts recorded calls by the name in their requirement field, so calls of other kinds don't
    // matter.
    const auto drains = [&] {
        return std::ranges::count(f.messages->calls(), std::string("drainScanTelemetry"),
                                  &InboxSweepModule::Testing::GmailCall::requirement);
    };
    // Building the config must not drain by itself; the drain belongs to reportRunCost.
    EXPECT_EQ(drains(), 0);
    config.reportRunCost();
    EXPECT_EQ(drains(), 1);
}

TEST(EmailCleanupScanStack, ScanFoldsIntoTheTreeAndAPreviewMarkReadTurnsTheRowRead) {
    StackFixture f;
    // Just m1 carries UNREAD; that label decides the title weight checked below.
    f.store->persist({storedMessage("m1", {"INBOX", "UNREAD"}), storedMessage("m2", {"INBOX"})}, stackAccount.email());
    // These answers make a short scan: two mails in all, no listing work, a list with both ids,
    // and a single progress value of 2 of 2. They are set before the scan starts, as it asks for
    // them while the queues run.
    f.messages->totalMessageCountAnswer = [] { return Just<std::int64_t, std::exception_ptr>(2); };
    f.messages->hasListingWorkAnswer = [] { return Just<bool, std::exception_ptr>(false); };
    f.messages->fetchMessageListAnswer = [](auto) {
        return Just<std::vector<std::string>, std::exception_ptr>({"m1", "m2"});
    };
    f.messages->fetchMessageDetailsAnswer = [](const std::vector<std::string>&) {
        return Platform::Publishers::sequence<MailboxGateway::GmailScanProgress, std::exception_ptr>(
            {MailboxGateway::GmailScanProgress("done", 2, 2)});
    };
    // Echoing the ids reports each message asked for as refreshed, so the read-back goes on to the
    // store for the new labels.
    f.messages->refreshMessageStatesAnswer = [](const std::vector<std::string>& ids) {
        return Just<std::vector<std::string>, std::exception_ptr>(ids);
    };
    // As the library does, marking read drops the label in the store the read-back reads.
    f.messages->markReadAnswer = [store = f.store](const std::string& id) {
        store->persist({storedMessage(id, {"INBOX"})}, stackAccount.email());
        return Just<std::monostate, std::exception_ptr>({});
    };

    auto stack = f.make();
    std::vector<ScanUIState> states;
    auto watching = stack.scanOrchestrator->uiStatePublisher().sink([&](const ScanUIState& s) { states.push_back(s); });
    stack.model->controller()->startScan();
    f.runAll();
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back().kind(), ScanUIState::Case::complete);

    const auto root = stack.model->container()->moduleTypedNode();
    // Rows are gathered from all categories, so the test doesn't depend on where the tree files
    // m1.
    std::vector<std::shared_ptr<MailNode>> rows;
    for (const auto& category : root->categoryNodes()) {
        for (const auto& row : category->mailNodes()) {
            rows.push_back(row);
        }
    }
    const auto unreadRow =
        std::ranges::find_if(rows, [](const auto& row) { return row->model().id() == MailID("m1"); });
    ASSERT_NE(unreadRow, rows.end());
    std::vector<Platform::ModuleKit::DetailsItemTitleWeight> weights;
    auto look =
        (*unreadRow)->detailsItemInfo()->titleWeight.sink([&](Platform::ModuleKit::DetailsItemTitleWeight weight) {
            weights.push_back(weight);
        });
    ASSERT_FALSE(weights.empty());
    EXPECT_EQ(weights.back(), Platform::ModuleKit::DetailsItemTitleWeight::semibold);

    // Subscribed after the scan has run, so that the one refresh counted below comes from the
    // mark-as-read.
    std::vector<std::vector<Mail>> refreshed;
    auto refreshes = stack.scanOrchestrator->mailStatesDidRefresh().sink(
        [&](const std::vector<Mail>& mails) { refreshed.push_back(mails); });
    // The mark travels through the queues: the library call drops UNREAD in the store, the
    // read-back loads the mail again, the orchestrator publishes the refresh, and the existing row
    // turns from semibold to regular without a new scan.
    stack.readMarker->markAsRead((*unreadRow)->model());
    f.runAll();
    EXPECT_EQ(weights.back(), Platform::ModuleKit::DetailsItemTitleWeight::regular);
    ASSERT_EQ(refreshed.size(), 1U);

    // The scan and the mark-as-read together give one drain, so marking a mail read must not drain
    // the telemetry a second time.
    EXPECT_EQ(std::ranges::count(f.messages->calls(), std::string("drainScanTelemetry"),
                                 &InboxSweepModule::Testing::GmailCall::requirement),
              1);
}

} // namespace
