/*
 * Checks the module builder from the outside: what it creates, how events on its one subject reach
 * subscribers and analytics, and how the card and the connect flow call back into the host. Each
 * test makes a BuilderFixture, whose fakes record store calls, analytics, telemetry and statistics
 * requests, then drives the builder and reads those records. The builder has no accounts until the
 * fixture's reconcile runs, so tests that need one call it first. Where a table of cases drives a
 * builder object, each case gets its own fixture, so no record or tracker state carries over.
 */
#include "BuilderTestSupport.hpp"
#include "StringsTestSupport.hpp"

#include <InboxSweepModule/Common/Sources/Accounts/ConnectOrchestrator.hpp>
#include <InboxSweepModule/Common/Sources/Analytics/EmailCleanupAnalyticsTracker.hpp>
#include <InboxSweepModule/Common/Sources/NFR/InboxSweepModuleNFRService.hpp>
#include <InboxSweepModule/Common/Sources/UI/EmailCleanerCardViewModel.hpp>

#include <Platform/Analytics/CustomDimension.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace InboxSweepModule;
using namespace InboxSweepModuleDomain;
using InboxSweepModule::Testing::BuilderFixture;
using InboxSweepModule::Testing::runMainUntil;
using InboxSweepModule::Testing::Texts;
using Platform::Analytics::CustomDimension;
using Platform::Analytics::KeyValueType;
using Keywords = std::set<std::string>;

// Carried inside the events that the analytics test sends by hand, so that test needs no
// reconcile.
const EmailAccount builderAccount("a@x.org", Platform::Foundation::Date(1));

TEST(InboxSweepModuleBuilder, MakingItTouchesNoStoreAndTheAccountsWaitForTheReconcile) {
    BuilderFixture f;
    EXPECT_EQ(f.library->makes(), Texts{"makeMessagesStorage"}) << "the one store, not yet opened";
    EXPECT_TRUE(f.store->calls().empty());
    EXPECT_FALSE(f.builder->hasActiveAccount());
    EXPECT_EQ(f.builder->activeAccountEmail(), std::nullopt);
    EXPECT_TRUE(f.builder->connectedAccounts().empty());
    EXPECT_TRUE(f.host->recorder->events().empty());
    EXPECT_TRUE(f.nfr->events().empty());
    EXPECT_TRUE(f.statistics->requests().empty());

    f.preferences->setActiveAccountEmail("b@x.org");
    f.reconcile({"a@x.org", "b@x.org"});
    EXPECT_EQ(f.builder->activeAccountEmail(), "b@x.org") << "the stored address stays active";
    // Asserted rather than expected, because the next check indexes the list.
    ASSERT_EQ(f.builder->connectedAccounts().size(), 2U);
    EXPECT_EQ(f.builder->connectedAccounts()[0].email(), "a@x.org");
    EXPECT_EQ(f.sentEvents(), Texts{"activeAccountChanged b@x.org"});
}

TEST(InboxSweepModuleBuilder, EveryEventPublisherIsANewErasureOfTheOneSubjectDeliveringOnTheSendingThread) {
    BuilderFixture f;
    // Filled on the sending thread without a lock. The join below orders those writes before the
    // main thread reads them.
    std::vector<std::thread::id> threads;
    const auto first = f.builder->eventPublisher().sink(
        [&](const EmailCleanupDomainEvent&) { threads.push_back(std::this_thread::get_id()); });
    const auto second = f.builder->eventPublisher().sink(
        [&](const EmailCleanupDomainEvent&) { threads.push_back(std::this_thread::get_id()); });
    // The connect flow's parts carry the subject itself, which lets a test send events straight
    // into the stream.
    auto subject = f.builder->makeConnectFlowParts().eventSubject;
    std::thread::id sender;
    // Sending from a separate thread makes a hop to the main queue visible: the recorded ids would
    // differ from the sender's, or be absent when the join returns.
    std::thread([&] {
        sender = std::this_thread::get_id();
        subject.send(EmailCleanupDomainEvent::onboardingCompleted());
    }).join();
    EXPECT_EQ(threads, (std::vector<std::thread::id>{sender, sender}));
    // One send leaves one entry in the fixture's own record, however many other subscribers
    // listen.
    EXPECT_EQ(f.sentEvents(), Texts{"other"});
}

TEST(InboxSweepModuleBuilder, ScanAndCleanupEndsOnTheEventStreamReachTheAnalytics) {
    SenderResults failures;
    failures.emplace(Sender("x@y.z", std::nullopt), UnsubscribeResult::failed("network"));
    // All figures are fixed, so the cleanup cases differ only in their unsubscribe failures. The
    // map is taken by value, which leaves the shared one intact for other cases.
    const auto outcome = [](SenderResults unsubscribeFailures) {
        return CleanupOutcome(CleanupAction::justUnsubscribe, MailCategory::manageSubscriptions, 3, 0, 1, 100, false,
                              std::move(unsubscribeFailures));
    };
    struct Case {
        const char* name;
        std::vector<EmailCleanupDomainEvent> events;
        Texts reported;
        bool failedOperations;
    };
    // A stop followed by a completion gives a single report, worded as failed, so the earlier stop
    // decides how the scan's end is named. A cleanup with a failed unsubscribe still counts as
    // completed and differs only in the flag, whereas a stalled one is reported as failed and sets
    // the flag as well.
    const std::vector<Case> cases{
        {"completed scan",
         {EmailCleanupDomainEvent::scanCompleted(builderAccount, 4)},
         {"Complete Scan Completed"},
         false},
        {"completion after a stop",
         {EmailCleanupDomainEvent::scanStopped(builderAccount),
          EmailCleanupDomainEvent::scanCompleted(builderAccount, 4)},
         {"Complete Scan Failed"},
         false},
        {"cleanup",
         {EmailCleanupDomainEvent::cleanupExecuted(builderAccount, outcome({}))},
         {"Complete Cleanup Completed"},
         false},
        {"cleanup with unsubscribe failures",
         {EmailCleanupDomainEvent::cleanupExecuted(builderAccount, outcome(failures))},
         {"Complete Cleanup Completed"},
         true},
        {"stalled cleanup",
         {EmailCleanupDomainEvent::cleanupStalled(
             builderAccount, CleanupCheckpoint("p", CleanupAction::remove, MailCategory::spam, {}, 1, builderAccount))},
         {"Complete Cleanup Failed"},
         true},
        {"other events", {EmailCleanupDomainEvent::accountConnected("a@x.org")}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BuilderFixture f;
        auto subject = f.builder->makeConnectFlowParts().eventSubject;
        for (const auto& event : c.events) {
            subject.send(event);
        }
        EXPECT_EQ(f.analyticsEvents(), c.reported);
        // With nothing reported there is no last event to look into, so the flag is compared only
        // for cases that expect a report.
        if (!c.reported.empty()) {
            const auto info = f.host->recorder->events().back().info;
            EXPECT_NE(std::ranges::find(info, KeyValueType(CustomDimension::hasFailedOperations(c.failedOperations))),
                      info.end());
        }
    }
}

TEST(InboxSweepModuleBuilder, SearchKeywordsJoinBothLanguagesTrimmedWithoutEmptiesOrRepeats) {
    struct Case {
        const char* name;
        const char* localized;
        const char* english;
        Keywords keywords;
    };
    // The second case splits "  mail ,, inbox,\n" at its commas into four pieces; trimming empties
    // two of them and leaves mail and inbox, and the English text adds only spam.
    const std::vector<Case> cases{
        {"same texts", "mail, inbox", "mail, inbox", {"mail", "inbox"}},
        {"spaces and empty pieces", "  mail ,, inbox,\n", " , spam\t", {"mail", "inbox", "spam"}},
        {"two languages", "courriel, boîte", "mail, inbox", {"courriel", "boîte", "mail", "inbox"}},
        {"nothing", "", " ", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto keywords = InboxSweepModuleBuilder::searchKeywords(c.localized, c.english);
        EXPECT_EQ(Keywords(keywords.begin(), keywords.end()), c.keywords);
        // The set comparison ignores repeats, so the size is checked too: "mail, inbox" in both
        // languages must give 2 keywords, not 4.
        EXPECT_EQ(keywords.size(), c.keywords.size()) << "each once";
    }

    // Never used by name: the title and keywords are asked of the class itself and are expected in
    // English while this fixture lives.
    BuilderFixture english;
    EXPECT_EQ(InboxSweepModuleBuilder::cardSearchTitle(), "Email Cleanup");
    const auto keywords = InboxSweepModuleBuilder::cardSearchKeywords();
    EXPECT_EQ(Keywords(keywords.begin(), keywords.end()),
              (Keywords{"email", "mail", "inbox", "gmail", "newsletter", "unsubscribe", "spam"}));
    EXPECT_EQ(keywords.size(), 7U);
}

TEST(InboxSweepModuleBuilder, CardButtonsReportTheirClickFirstAndSkipAnUnsetAction) {
    struct Case {
        const char* name;
        std::function<void(EmailCleanerCardViewModel&)> press;
        bool withActions;
        Texts timeline;
    };
    // Each entry holds the action and the number of analytics events recorded before it ran.
    // "manage after 1 events" therefore proves that the click was reported first, while onConnect
    // and onScan reach the host with nothing reported before them.
    const std::vector<Case> cases{
        {"connect", [](auto& card) { card.onConnect(); }, true, {"connect after 0 events"}},
        {"drop-down connect", [](auto& card) { card.onDropdownConnect(); }, true, {"connect after 1 events"}},
        {"manage", [](auto& card) { card.onManage(); }, true, {"manage after 1 events"}},
        {"scan", [](auto& card) { card.onScan(); }, true, {"scan after 0 events"}},
        {"drop-down connect unset", [](auto& card) { card.onDropdownConnect(); }, false, {}},
        {"manage unset", [](auto& card) { card.onManage(); }, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BuilderFixture f;
        Texts timeline;
        const auto record = [&](const char* action) {
            // The action's name is captured by value, since the parameter is gone once record
            // returns; the timeline and the fixture outlive the callback.
            return [&timeline, &f, action] {
                timeline.push_back(std::string(action) + " after " + std::to_string(f.host->recorder->events().size()) +
                                   " events");
            };
        };
        if (c.withActions) {
            f.builder->onConnectRequested = record("connect");
            f.builder->onManageRequested = record("manage");
            f.builder->onScanRequested = record("scan");
        }
        auto card = f.builder->makeCardViewModel([] { return false; });
        c.press(*card);
        EXPECT_EQ(timeline, c.timeline);
    }

    // No host action is set here, yet both clicks are still reported, so the report does not
    // depend on the action.
    BuilderFixture f;
    auto card = f.builder->makeCardViewModel([] { return false; });
    card->onDropdownConnect();
    card->onManage();
    EXPECT_EQ(f.analyticsEvents(), (Texts{"Connect Email", "Manage Emails"}));
}

TEST(InboxSweepModuleBuilder, AReleasedBuilderLeavesTheCardsButtonsHarmlessButAccountSelectionWorks) {
    BuilderFixture f;
    f.reconcile({"a@x.org", "b@x.org"});
    int actions = 0;
    f.builder->onConnectRequested = [&] { ++actions; };
    f.builder->onScanRequested = [&] { ++actions; };
    f.builder->onManageRequested = [&] { ++actions; };
    auto card = f.builder->makeCardViewModel([] { return false; });
    auto parts = f.builder->makeConnectFlowParts();
    // Held across the reset: selecting an account below must still change the active account with
    // the builder gone.
    const auto orchestrator = f.builder->lifecycleOrchestrator();
    // Taken before any button is pressed, so that even a click report without an action would show
    // as a difference.
    const auto analyticsBefore = f.host->recorder->events().size();
    f.builder.reset();

    card->onConnect();
    card->onDropdownConnect();
    card->onManage();
    card->onScan();
    parts.startScan();
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(f.host->recorder->events().size(), analyticsBefore);

    card->onSelectAccount("b@x.org");
    // The first event comes from the reconcile, the second from the selection made after the
    // builder was released.
    EXPECT_EQ(f.sentEvents(), (Texts{"activeAccountChanged a@x.org", "activeAccountChanged b@x.org"}));
    EXPECT_EQ(f.preferences->activeAccountEmail(), "b@x.org");
}

TEST(InboxSweepModuleBuilder, EachConnectFlowGetsItsOwnOrchestratorWithTheTelemetryAndTheHostsActions) {
    BuilderFixture f;
    int scans = 0;
    f.builder->onScanRequested = [&] { ++scans; };
    auto first = f.builder->makeConnectFlowParts();
    auto second = f.builder->makeConnectFlowParts();
    // The orchestrator is separate for each flow, while telemetry, analytics and preferences are
    // the builder's shared ones.
    EXPECT_NE(first.connectOrchestrator, second.connectOrchestrator);
    EXPECT_EQ(first.connectOrchestrator->nfr(), f.builder->nfrService());
    EXPECT_EQ(first.analytics, f.builder->analyticsTracker());
    EXPECT_EQ(first.preferences, f.preferences);
    first.startScan();
    first.provideFeedback();
    EXPECT_EQ(scans, 1);
    EXPECT_EQ(f.feedbacks, 1);
    // Cleared after the second flow's parts were made. That flow must skip it too, so the parts
    // look the action up when called instead of keeping a copy from when they were made.
    f.builder->onScanRequested = nullptr;
    second.startScan();
    EXPECT_EQ(scans, 1) << "an unset action is skipped";
}

TEST(InboxSweepModuleBuilder, StoreOpeningAndReconcileGoToTheirServices) {
    BuilderFixture f;
    // The true argument is what the "rebuilt" label below stands for; no real store is needed to
    // report the outcome.
    f.builder->reportStoreOpen(MailboxGateway::GmailStorageOpenOutcome::opened(nullptr, true));
    ASSERT_EQ(f.nfr->events().size(), 1U);
    EXPECT_EQ(f.nfr->events()[0].name, "storage_open_finished");
    EXPECT_EQ(f.nfr->events()[0].label, "rebuilt");

    f.reconcile({"a@x.org"});
    EXPECT_EQ(f.builder->activeAccountEmail(), "a@x.org");
    EXPECT_EQ(f.preferences->activeAccountEmail(), "a@x.org") << "the orchestrator's reconcile, written back";
}

} // namespace
