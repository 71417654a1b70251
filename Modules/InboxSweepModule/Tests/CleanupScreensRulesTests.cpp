/*
 * Exercises the rules behind the cleanup screens without building any views: the disconnect
 * footer, the scan error modal, empty category texts, the smart cleanup column and the analytics
 * adapters. Most rules are plain functions or small state holders, so the tests feed them values
 * or a scripted order of calls. The smart cleanup tests instead subscribe to a publisher on a
 * category node and move the fixture's scheduler by hand, because its reads are spaced out in
 * time. The analytics tests fill nodes with mails of known size and compare the reported numbers.
 */
#include "ResultsTreeTestSupport.hpp"
#include "StringsTestSupport.hpp"

#include <InboxSweepModule/Common/Sources/Analytics/EmailCleanupAnalyticsTracker.hpp>
#include <InboxSweepModule/Common/Sources/ResultsTree/EmailCleanupRootNode.hpp>
#include <InboxSweepModule/Common/Sources/Scan/EmailCleanupControllerStatisticsTracker.hpp>
#include <InboxSweepModule/Common/Sources/UI/EmailCleanupDisconnectFooterRules.hpp>
#include <InboxSweepModule/Common/Sources/UI/MailCategoryEmptyState.hpp>
#include <InboxSweepModule/Common/Sources/UI/ScanErrorModalModel.hpp>
#include <InboxSweepModule/Common/Sources/UI/SmartCleanupColumn.hpp>

#include <Platform/Analytics/CustomMetric.hpp>
#include <Platform/Analytics/Testing/StubAnalyticsProvider.hpp>
#include <Platform/Concurrency/ManualClock.hpp>

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace InboxSweepModule;
using namespace InboxSweepModule::Testing;
using InboxSweepModule::Testing::Strings;
using InboxSweepModuleDomain::MailCategory;
using InboxSweepModuleDomain::SmartCleanupState;
using Platform::ModuleKit::NodeSelectionAnalyticsInfo;

// Disconnect footer.

TEST(DisconnectFooterRules, EveryOutcomeButTheFailedOneHasAFooter) {
    EXPECT_TRUE(hasDisconnectFooter(Platform::ModuleKit::CleanupSucceededInfo{"Done", std::nullopt, "", ""}));
    EXPECT_FALSE(hasDisconnectFooter(Platform::ModuleKit::CleanupFailedInfo{"Failed", "No", std::nullopt}));
    EXPECT_EQ(disconnectFooterSpacing, 36);
}

// The 16 by 16 box grows by 8 on each side, so both axes accept -8 to 24 with the edges included:
// y = -8 toggles and y = -9 does not. The area stays a rectangle and is not rounded at the
// corners, as (24, 24) counts although it lies about 11.3 points from the nearest corner of the
// box.
TEST(DisconnectFooterRules, ClicksWithinEightPointsOfTheCheckboxToggleIt) {
    const Platform::Views::Rect box(0, 0, 16, 16);
    struct Case {
        double x, y;
        bool toggles;
    };
    for (const auto& c : std::vector<Case>{{8, 8, true},
                                           {8, -5, true},
                                           {8, -8, true},
                                           {8, -9, false},
                                           {-8, 8, true},
                                           {-8.5, 8, false},
                                           {24, 24, true},
                                           {25, 8, false},
                                           {8, 30, false}}) {
        EXPECT_EQ(isInCheckboxHitArea({c.x, c.y}, box), c.toggles) << c.x << "," << c.y;
    }
}

TEST(DisconnectFooterRules, TheRequestFollowsEachReportAndOnlyTheLastCountsAtThePrimaryAction) {
    std::vector<std::string> events;
    // The callback given to the state stands for the actual disconnect. Writing a request only
    // records it; the callback runs when performDisconnect() is called.
    auto state = std::make_shared<EmailCleanupDisconnectOnExitState>([&] { events.push_back("disconnect"); });
    const auto write = disconnectRequestWriter(state);
    // Plays the screen's primary button: it finishes first and disconnects afterwards, and only if
    // the request is still set at that moment. The order of the two events is part of the
    // comparison below.
    const auto primary = [&] {
        events.push_back("done");
        if (state->isRequested) {
            state->performDisconnect();
        }
    };
    // The second report withdraws the first, so the primary action adds "done" and nothing else. A
    // writer that latched the first true would disconnect an account after the user had cleared
    // the checkbox.
    write(true);
    write(false);
    primary();
    EXPECT_EQ(events, (std::vector<std::string>{"done"}));
    write(true);
    primary();
    EXPECT_EQ(events, (std::vector<std::string>{"done", "done", "disconnect"}));

    // The writer outlives the state from here on and must tolerate that. The primary lambda
    // captured the same shared pointer by reference and dereferences it, so it must not be called
    // after this reset.
    state.reset();
    write(true); // the flow is gone: nothing to write into
}

TEST(DisconnectFooterRules, InfoPopoverOpensClosesAndOpensANewOne) {
    struct Popover {
        int serial;
    };
    DisconnectInfoPopoverToggle<Popover> toggle;
    int opened = 0;
    std::vector<int> closed;
    // Numbers the popovers in order of creation, which lets the test tell a reopened popover from
    // a retained one.
    const auto open = [&] { return std::make_unique<Popover>(Popover{++opened}); };
    const auto close = [&](Popover& popover) { closed.push_back(popover.serial); };

    toggle.toggle(open, close);
    ASSERT_NE(toggle.popover(), nullptr);
    // The close callback receives the popover being closed, here serial 1, and the toggle holds
    // none afterwards.
    toggle.toggle(open, close);
    EXPECT_EQ(toggle.popover(), nullptr);
    EXPECT_EQ(closed, std::vector<int>{1});
    toggle.toggle(open, close);
    ASSERT_NE(toggle.popover(), nullptr);
    // Serial 2 shows that the closing call did not create a popover of its own, and that the third
    // call made a new one instead of bringing back the first.
    EXPECT_EQ(toggle.popover()->serial, 2);
}

// Scan error modal.

TEST(ScanErrorModalRules, TextsFollowRetryAndSurfaceButNeverTheCounts) {
    using Surface = ScanErrorState::Surface;
    struct Case {
        ScanErrorState failure;
        ScanErrorModalTexts texts;
    };
    // The first two cases differ in both counts and surface yet expect the same texts, because a
    // failure that can be retried has one wording. The last two have equal counts and differ only
    // in surface, which changes just the message: the title, the close button and its identifier
    // stay the same. The report text is present in all four.
    const std::vector<Case> cases{
        {{3, 10, true, Surface::scanScreen},
         {Strings::emailCleanupScanErrorFirstTitle, Strings::emailCleanupScanErrorFirstMessage,
          Strings::emailCleanupScanErrorRetry, "EmailCleanupScanError.retryButton",
          Strings::emailCleanupScanErrorReport}},
        {{0, 0, true, Surface::dataManager},
         {Strings::emailCleanupScanErrorFirstTitle, Strings::emailCleanupScanErrorFirstMessage,
          Strings::emailCleanupScanErrorRetry, "EmailCleanupScanError.retryButton",
          Strings::emailCleanupScanErrorReport}},
        {{7, 9, false, Surface::dataManager},
         {Strings::emailCleanupScanErrorFinalTitle, Strings::emailCleanupScanErrorFinalManagerMessage,
          Strings::emailCleanupScanErrorClose, "EmailCleanupScanError.closeButton",
          Strings::emailCleanupScanErrorReport}},
        {{7, 9, false, Surface::scanScreen},
         {Strings::emailCleanupScanErrorFinalTitle, Strings::emailCleanupScanErrorFinalScanMessage,
          Strings::emailCleanupScanErrorClose, "EmailCleanupScanError.closeButton",
          Strings::emailCleanupScanErrorReport}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scanErrorModalTexts(c.failure), c.texts) << c.failure.canRetry;
    }
}

TEST(ScanErrorModalRules, TheFirstAnswerIsTheOnlyOne) {
    using Event = void (ScanErrorAnswer::*)();
    struct Case {
        bool canRetry;
        std::vector<Event> events;
        ScanErrorChoice choice;
    };
    // The primary button means tryAgain when a retry is possible and dismissed when it is not.
    // Closing the modal also raises disappeared, so without the first-answer rule a press on retry
    // would be followed by a second, contradicting choice. In the last case the disappearance
    // comes first, and the later report request is ignored.
    const std::vector<Case> cases{
        {true, {&ScanErrorAnswer::primary, &ScanErrorAnswer::disappeared}, ScanErrorChoice::tryAgain},
        {false, {&ScanErrorAnswer::primary, &ScanErrorAnswer::disappeared}, ScanErrorChoice::dismissed},
        {true, {&ScanErrorAnswer::reportIssue, &ScanErrorAnswer::primary}, ScanErrorChoice::reportIssue},
        {true, {&ScanErrorAnswer::disappeared, &ScanErrorAnswer::reportIssue}, ScanErrorChoice::dismissed},
    };
    for (const auto& c : cases) {
        ScanErrorAnswer answer(ScanErrorState{1, 2, c.canRetry});
        std::vector<ScanErrorChoice> reported;
        answer.onChoice = [&](ScanErrorChoice choice) { reported.push_back(choice); };
        for (auto event : c.events) {
            (answer.*event)();
        }
        // Comparing with a vector of one element checks the choice and also that the callback ran
        // exactly once.
        EXPECT_EQ(reported, std::vector<ScanErrorChoice>{c.choice});
        EXPECT_TRUE(answer.hasReportedChoice());
    }

    ScanErrorAnswer unheard(ScanErrorState{});
    unheard.primary(); // no callback yet: the answer is spent all the same
    bool late = false;
    // A callback set late is not given the earlier answer, and the disappearance that follows is
    // not reported to it either.
    unheard.onChoice = [&](ScanErrorChoice) { late = true; };
    unheard.disappeared();
    EXPECT_FALSE(late);
}

// Empty state.

TEST(MailCategoryEmptyState, ChildlessCategoriesShowTheirOwnTexts) {
    SchedulerFixture f;
    const std::vector<std::pair<MailCategory, MailCategoryEmptyStateTexts>> table{
        {MailCategory::smartCleanup,
         {Strings::emailCleanupManagerSmartCleanupCleanMailboxTitle,
          Strings::emailCleanupManagerSmartCleanupCleanMailboxDescription}},
        {MailCategory::newslettersAndPromotions,
         {Strings::emailCleanupManagerEmptyNewslettersTitle, Strings::emailCleanupManagerEmptyNewslettersDescription}},
        {MailCategory::manageSubscriptions,
         {Strings::emailCleanupManagerEmptySubscriptionsTitle,
          Strings::emailCleanupManagerEmptySubscriptionsDescription}},
        {MailCategory::spam,
         {Strings::emailCleanupManagerEmptySpamTitle, Strings::emailCleanupManagerEmptySpamDescription}},
        {MailCategory::senders,
         {Strings::emailCleanupManagerEmptySendersTitle, Strings::emailCleanupManagerEmptySendersDescription}},
    };
    for (const auto& [category, texts] : table) {
        // The nodes are fresh and have no rows, which is the condition for an empty state. The
        // category then picks the texts.
        const std::shared_ptr<Platform::TreeNodes::Node> node = f.senders(category);
        EXPECT_EQ(mailCategoryEmptyState(node), texts) << static_cast<int>(category);
    }
    // Drafts is built separately because its node class holds mail rows directly, whereas the
    // categories in the table use sender rows.
    const std::shared_ptr<Platform::TreeNodes::Node> drafts =
        MailRowsCategoryNode::make(MailCategory::drafts, nullptr, referenceDate, f.any);
    EXPECT_EQ(mailCategoryEmptyState(drafts),
              (MailCategoryEmptyStateTexts{Strings::emailCleanupManagerEmptyDraftsTitle,
                                           Strings::emailCleanupManagerEmptyDraftsDescription}));
}

// The function takes a weak reference and gives nullopt in two situations: the node has rows, or
// the node no longer exists. Callers treat both as "show the ordinary column".
TEST(MailCategoryEmptyState, ARowOrAReleasedNodeLeavesTheOrdinaryColumn) {
    SchedulerFixture f;
    auto node = f.senders(MailCategory::spam);
    const std::weak_ptr<Platform::TreeNodes::Node> weak = node;
    node->add({senderRow(mailsFrom("a@x.com", 1))});
    EXPECT_EQ(mailCategoryEmptyState(weak), std::nullopt);
    node->removeChildNodes(node->children());
    EXPECT_TRUE(mailCategoryEmptyState(weak).has_value()) << "decided afresh when the rows are gone";
    // The local pointer is the owner that keeps the node alive here, so resetting it expires the
    // weak reference.
    node.reset();
    EXPECT_EQ(mailCategoryEmptyState(weak), std::nullopt);
}

// Smart cleanup.

TEST(SmartCleanupColumn, ChoiceByState) {
    using Kind = SmartCleanupColumnChoice::Kind;
    // An absent state selects the base column. The two states with suggestions share one kind, and
    // the remaining two show a no-data column whose texts depend on the state.
    EXPECT_EQ(smartCleanupColumnChoice(std::nullopt).kind, Kind::base);
    EXPECT_EQ(smartCleanupColumnChoice(SmartCleanupState::partial).kind, Kind::namingSections);
    EXPECT_EQ(smartCleanupColumnChoice(SmartCleanupState::complete).kind, Kind::namingSections);
    const auto ready = smartCleanupColumnChoice(SmartCleanupState::gettingReady);
    EXPECT_EQ(ready.kind, Kind::noData);
    EXPECT_EQ(ready.noDataTitle, Strings::emailCleanupManagerSmartCleanupGettingReadyTitle);
    EXPECT_EQ(ready.noDataDescription, Strings::emailCleanupManagerSmartCleanupGettingReadyDescription);
    const auto clean = smartCleanupColumnChoice(SmartCleanupState::nothingToSuggest);
    EXPECT_EQ(clean.kind, Kind::noData);
    EXPECT_EQ(clean.noDataTitle, Strings::emailCleanupManagerSmartCleanupCleanMailboxTitle);
    EXPECT_EQ(clean.noDataDescription, Strings::emailCleanupManagerSmartCleanupCleanMailboxDescription);
    EXPECT_EQ(smartCleanupLeftText(SmartCleanupState::nothingToSuggest), "Smart Cleanup left nothingToSuggest");
}

TEST(SmartCleanupColumn, ACompletedScanWithoutSuggestionsLeavesGettingReady) {
    SchedulerFixture f;
    const auto node = f.senders(MailCategory::smartCleanup);
    std::vector<std::string> texts;
    // The second argument is the state the column already shows. Changes are measured against it,
    // so text comes out when the node's state differs from gettingReady.
    auto subscription = smartCleanupStateChanges(node, SmartCleanupState::gettingReady).sink([&](std::string text) {
        texts.push_back(std::move(text));
    });
    f.advance(0);
    EXPECT_TRUE(texts.empty()) << "the column's own state emits nothing";
    // Marking the scan complete while the node has no rows turns gettingReady into
    // nothingToSuggest. The clock must then pass the 250 ms spacing before the text arrives, hence
    // the 300.
    node->scanCompletenessSubject().send(true);
    f.advance(300);
    EXPECT_EQ(texts, std::vector<std::string>{"Smart Cleanup left nothingToSuggest"});
}

TEST(SmartCleanupColumn, ABurstOfSizeChangesReadsOncePerIntervalAfterTheFirst) {
    SchedulerFixture f;
    const auto node = f.senders(MailCategory::smartCleanup);
    int reads = 0;
    std::optional<SmartCleanupState> state = SmartCleanupState::gettingReady;
    // Replaces the default state read with one that counts its calls and returns a variable
    // captured by reference. The test can therefore change the state between a size change and the
    // read it causes.
    const auto read = [&](const SenderRowsCategoryNode&) {
        ++reads;
        return state;
    };
    std::vector<std::string> texts;
    auto subscription =
        smartCleanupStateChanges(node, SmartCleanupState::gettingReady, read).sink([&](std::string text) {
            texts.push_back(std::move(text));
        });
    EXPECT_EQ(reads, 1) << "one read at once";
    f.advance(0);
    // The number of reads made while the subscription settles is taken as a baseline, so the
    // checks below concern the burst alone.
    const int settled = reads;
    // Sizes change at 0, 40, 80, 120 and 160 ms after the baseline, and the loop ends at 200 ms
    // with no further read.
    for (int step = 1; step <= 5; ++step) {
        node->totalSizer()->setSize(step * 100);
        f.advance(40);
    }
    // Set after the last size change but before the pending read. The text "left partial" below
    // shows that the state is taken at the time of the read and not when the change was signalled.
    state = SmartCleanupState::partial;
    EXPECT_EQ(reads, settled);
    // Moves the clock from 200 to 300 ms, and the single read falls in between. A delay restarted
    // by each change would not end until 160 + 250 = 410 ms, so a steady stream of changes cannot
    // postpone the read forever.
    f.advance(100);
    EXPECT_EQ(reads, settled + 1) << "the burst is one read, 250 ms after the last";
    EXPECT_EQ(texts, std::vector<std::string>{"Smart Cleanup left partial"});
}

TEST(SmartCleanupColumn, NoStateOrAGoneNodeGivesNothing) {
    SchedulerFixture f;
    auto node = f.senders(MailCategory::smartCleanup);
    std::optional<SmartCleanupState> state = SmartCleanupState::partial;
    std::vector<std::string> texts;
    auto subscription = smartCleanupStateChanges(node, SmartCleanupState::complete, [&](const auto&) {
                            return state;
                        }).sink([&](std::string text) { texts.push_back(std::move(text)); });
    // The column shows complete but the first read gives partial, so the difference is delivered
    // on subscription, before the scheduler moves.
    EXPECT_EQ(texts, std::vector<std::string>{"Smart Cleanup left partial"});
    // The scan signal now triggers a read that yields no state. It must neither emit a text nor
    // clear the remembered state, otherwise the partial read after it would look new and add a
    // second text.
    state = std::nullopt;
    node->scanCompletenessSubject().send(true);
    f.advance(300);
    state = SmartCleanupState::partial;
    // A second kind of trigger, a change of mail states, leads to the same read as the scan
    // signal.
    node->noteMailStatesChanged();
    f.advance(300);
    EXPECT_EQ(texts.size(), 1u) << "a read without a state is dropped, and the same state again is a repeat";

    const std::weak_ptr<SenderRowsCategoryNode> weak = node;
    node.reset();
    bool completed = false;
    // With the node already gone there is nothing to watch, so the publisher completes during the
    // subscription. The first callback handles completion and the second handles values.
    auto gone = smartCleanupStateChanges(weak, SmartCleanupState::partial)
                    .sink([&](const auto&) { completed = true; }, [&](const std::string&) { texts.push_back("x"); });
    EXPECT_TRUE(completed);
}

// Analytics adapters.

TEST(NodeAnalytics, RootReportsNoCategoryAndACategoryItsOwn) {
    SchedulerFixture f;
    const auto root = EmailCleanupRootNode::make(referenceDate, f.any);
    // Two mails of 600,000 bytes make 1,200,000 bytes, reported as "1.2". The row has to be
    // selected as well, because the info describes the selection. Spam holds the only rows, so the
    // root reports the same size.
    root->spamNode()->add({senderRow(mailsFrom("a@x.com", 2, 600'000))});
    root->spamNode()->select();
    std::vector<NodeSelectionAnalyticsInfo> rootInfo;
    std::vector<NodeSelectionAnalyticsInfo> spamInfo;
    auto a = root->selectionAnalyticsInfo().sink([&](const auto& info) { rootInfo.push_back(info); });
    auto b = root->spamNode()->selectionAnalyticsInfo().sink([&](const auto& info) { spamInfo.push_back(info); });
    ASSERT_FALSE(rootInfo.empty());
    ASSERT_FALSE(spamInfo.empty());
    // The last entry is compared because a subscription may deliver more than one value. Root and
    // category differ only in the middle field, which the root leaves empty.
    EXPECT_EQ(rootInfo.back(), (NodeSelectionAnalyticsInfo{"Email Cleanup Manager", std::nullopt, "1.2"}));
    EXPECT_EQ(spamInfo.back(), (NodeSelectionAnalyticsInfo{"Email Cleanup Manager",
                                                           root->spamNode()->analyticsCategory().rawValue(), "1.2"}));

    // The raw pointers are borrowed from root, which stays alive through the loop. For both nodes
    // a label that is set is dropped, so the getter still gives nullopt.
    for (Platform::ModuleKit::AnalyticsInfoRepresentableType* node :
         std::vector<Platform::ModuleKit::AnalyticsInfoRepresentableType*>{root.get(), root->spamNode().get()}) {
        node->setAnalyticsLabel("kept?");
        EXPECT_EQ(node->analyticsLabel(), std::nullopt);
    }
}

TEST(NodeAnalytics, OpeningACategoryCountsTheMailsOfItsSenderGroups) {
    SchedulerFixture f;
    const auto node = f.senders(MailCategory::newslettersAndPromotions);
    // Two sender rows hold 3 + 2 = 5 mails, so the expected count of 5 differs from the number of
    // rows. At 600,000 bytes each they add up to 3,000,000 bytes, which gives the value "3".
    node->add({senderRow(mailsFrom("a@x.com", 3, 600'000)), senderRow(mailsFrom("b@x.com", 2, 600'000))});
    auto host = std::make_shared<Platform::Analytics::Testing::StubAnalyticsProvider>();
    EmailCleanupAnalyticsTracker tracker(
        host, [] { return std::int64_t{1}; },
        [] { return Platform::Analytics::GmailCleaningEntryPoint::driveTidyTile; },
        [] { return Platform::Analytics::MailConnectEntryPoint::announcement; },
        std::make_shared<Platform::Concurrency::ManualClock>());
    tracker.trackCategoryOpened(node);
    const auto events = host->recorder->events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].action, "Review Details");
    EXPECT_EQ(events[0].value, "3") << "the size in megabytes";
    const auto metric =
        Platform::Analytics::KeyValueType(Platform::Analytics::CustomMetric::foundOrCleanedItemsCount(5));
    // The metric is searched for in the event's info, so its position and the other entries there
    // are left open.
    EXPECT_NE(std::find(events[0].info.begin(), events[0].info.end(), metric), events[0].info.end());
}

TEST(NodeAnalytics, TheStatisticsTrackerHasNoEffect) {
    SchedulerFixture f;
    const auto root = EmailCleanupRootNode::make(referenceDate, f.any);
    EmailCleanupControllerStatisticsTracker tracker;
    // Repeating the call shows that nothing builds up: after each trackCleaned() the category is
    // still absent.
    for (int i = 0; i < 3; ++i) {
        tracker.trackCleaned(*root);
        EXPECT_EQ(tracker.cleaningCategory(*root), std::nullopt);
    }
}

} // namespace
