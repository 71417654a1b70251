/*
 * Drives the cleanup footer view model through its publishers and press handlers, with recorders
 * in place of the callbacks it is given. A test builds a fixture, fills a category node with
 * sender rows, selects some of them and opens the node, and the resulting titles, enabled flags
 * and menus land in recorded lists as the scheduler advances. A press goes through the confirm
 * callback, and its outcome is read from the questions asked, the armed pairs, the cleaned nodes
 * and the node's pending action. A selection changed after opening needs another settle() before
 * the recorded values are read.
 */
#include "ResultsTreeTestSupport.hpp"
#include "StringsTestSupport.hpp"

#include <InboxSweepModule/Common/Sources/ResultsTree/EmailCleanupFooterViewModel.hpp>
#include <InboxSweepModule/Resources/InboxSweepModuleStrings.hpp>

#include <Platform/Analytics/Testing/StubAnalyticsProvider.hpp>
#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/LogKit/Testing/RecordingLogKit.hpp>
#include <Platform/Publishers/PassthroughSubject.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace InboxSweepModule;
using namespace InboxSweepModule::Testing;
using namespace InboxSweepModuleDomain;
using Fixtures::mail;
using InboxSweepModule::Testing::Strings;
using Platform::ModuleKit::FooterLeadingStatus;
using Platform::ModuleKit::FooterSecondaryAction;
using Platform::Publishers::CurrentValueSubject;
using Platform::Publishers::Never;
using Node = std::shared_ptr<Platform::TreeNodes::Node>;

// Plays the screen that hosts the footer. Installed footers and cleaned nodes are appended rather
// than overwritten, so a test can tell one call from two.
class FakeDataManager final : public Platform::ModuleKit::NodeDataManagerViewModelType {
public:
    Platform::ModuleKit::Stream<Node> openedNode() const override { return opened.eraseToAnyPublisher(); }
    void setFooterViewModel(std::shared_ptr<Platform::ModuleKit::FooterViewModelType> footer) override {
        footers.push_back(std::move(footer));
    }
    void clean(const Node& node) override { cleaned.push_back(node); }

    // Starts as null, so the footer begins with no category open until a test sends a node.
    CurrentValueSubject<Node, Never> opened{nullptr};
    std::vector<std::shared_ptr<Platform::ModuleKit::FooterViewModelType>> footers;
    std::vector<Node> cleaned;
};

// Keeps received values together with the subscription that fills them. The subscription is
// declared last and so is destroyed first, before the vector its callback writes into.
template <typename T> struct Latest {
    std::vector<T> values;
    Platform::Publishers::AnyCancellable subscription;
};
template <typename T> std::shared_ptr<Latest<T>> record(const Platform::ModuleKit::Stream<T>& publisher) {
    auto latest = std::make_shared<Latest<T>>();
    // The callback holds a raw pointer because a shared one would make the subscription own the
    // object that owns it, and neither would be freed. The heap allocation keeps that address
    // stable for the caller.
    latest->subscription = publisher.sink([raw = latest.get()](const T& value) { raw->values.push_back(value); });
    return latest;
}

// Member order matters here: initializers run top to bottom, so the subjects, log, tracker and
// schedulers must exist before the footer that takes them, and the recordings come after the
// footer they subscribe to. The callbacks capture this, so a fixture has to stay at the address
// where it was built.
struct FooterFixture {
    SchedulerFixture schedulers;
    std::shared_ptr<FakeDataManager> dataManager = std::make_shared<FakeDataManager>();
    // Both scan inputs start empty, which is the state where the leading status is expected to be
    // absent.
    CurrentValueSubject<std::optional<ScanCount>, Never> counter{std::nullopt};
    CurrentValueSubject<std::optional<ScanErrorState>, Never> failure{std::nullopt};
    std::shared_ptr<Platform::LogKit::Testing::RecordingLogKit> log =
        std::make_shared<Platform::LogKit::Testing::RecordingLogKit>();
    std::vector<CleanupConfirmation> asked;
    // Accepts every question by default. Tests replace it to decline, or to change the selection
    // while the question is pending.
    std::function<bool(const CleanupConfirmation&)> answer = [](const CleanupConfirmation&) { return true; };
    std::vector<std::pair<CleanupAction, MailCategory>> armed;
    int retries = 0;
    std::shared_ptr<Platform::Analytics::Testing::StubAnalyticsProvider> host =
        std::make_shared<Platform::Analytics::Testing::StubAnalyticsProvider>();
    std::shared_ptr<EmailCleanupAnalyticsTracker> tracker = std::make_shared<EmailCleanupAnalyticsTracker>(
        host, [] { return std::int64_t{1}; }, [] { return Platform::Analytics::GmailCleaningEntryPoint{}; },
        [] { return Platform::Analytics::MailConnectEntryPoint{}; },
        std::make_shared<Platform::Concurrency::ManualClock>());
    // Both scheduler slots get the same scheduler, so a test controls background and UI deliveries
    // on one timeline.
    std::shared_ptr<EmailCleanupFooterViewModel> footer = EmailCleanupFooterViewModel::make({
        .activeNode = dataManager->opened.eraseToAnyPublisher(),
        .primaryButton = {},
        .nodeDataManagerViewModel = dataManager,
        .detailsLoadingCounter = counter.eraseToAnyPublisher(),
        .scanFailure = failure.eraseToAnyPublisher(),
        .retryScan = [this] { ++retries; },
        .confirmCleanup =
            [this](const CleanupConfirmation& confirmation) {
                // The question is stored before it is answered, so declined ones count too. The
                // answer is looked up at call time, which lets a test swap it after the footer
                // exists.
                asked.push_back(confirmation);
                return answer(confirmation);
            },
        .recordArmedAction = [this](CleanupAction action,
                                    MailCategory category) { armed.emplace_back(action, category); },
        .analytics = tracker,
        .scheduler = schedulers.any,
        .uiScheduler = schedulers.any,
        .logCategory = Platform::LogKit::LogCategory("email.cleanup", log),
    });
    // The recordings subscribe during construction, before a test opens anything, so they also
    // hold values from the state with no category. Tests therefore read the last value or compare
    // sizes against a baseline.
    std::shared_ptr<Latest<std::string>> titles = record(footer->primaryActionTitle());
    std::shared_ptr<Latest<bool>> enabled = record(footer->primaryButtonEnabled());
    std::shared_ptr<Latest<std::vector<FooterSecondaryAction>>> menus = record(footer->secondaryActions());

    // Queued deliveries and throttle windows hold the scheduler; running them lets the fixture go.
    ~FooterFixture() {
        // This runs while all members are still alive, so work executed by the final run() can
        // still reach the callbacks' captured fixture.
        titles.reset();
        enabled.reset();
        menus.reset();
        schedulers.scheduler->run();
    }

    // Sends the node and lets the deliveries arrive, so the last recorded values describe it on
    // return. A null node is allowed and means that nothing is open.
    void open(Node node) {
        dataManager->opened.send(std::move(node));
        settle();
    }
    // Moves the shared scheduler forward so that queued and throttled updates reach the
    // recordings. Call it after each change whose published effect is checked.
    void settle() { schedulers.advance(200); }
    // Analytics action names in the order the recorder lists them, so comparing the whole vector
    // also catches extra events.
    [[nodiscard]] std::vector<std::string> actions() const {
        std::vector<std::string> sent;
        for (const auto& event : host->recorder->events()) {
            sent.push_back(event.action);
        }
        return sent;
    }
    // Reduces the latest menu to title and enabled pairs. It needs at least one recorded menu,
    // because back() on an empty vector is undefined.
    [[nodiscard]] std::vector<std::pair<std::string, bool>> menu() const {
        std::vector<std::pair<std::string, bool>> entries;
        for (const auto& entry : menus->values.back()) {
            entries.emplace_back(entry.title, entry.isEnabled);
        }
        return entries;
    }
};

std::string text(Strings::Plain key) {
    return Strings::text(key);
}

Mail draftFrom(const std::string& id, const std::string& address) {
    return mail(id).from(address).withKinds({MailKind::draft});
}

// Building the view model is enough to install it, exactly once and as the same object the maker
// returned.
TEST(EmailCleanupFooterViewModel, InstallsItselfAsTheScreensFooter) {
    FooterFixture f;
    ASSERT_EQ(f.dataManager->footers.size(), 1U);
    EXPECT_EQ(f.dataManager->footers[0], f.footer);
}

// The title depends on the category and, for senders, on what is selected: drafts alone give the
// remove title, while one ordinary mail among them gives the trash title. Spam shows the trash
// title even with a draft present.
TEST(EmailCleanupFooterViewModel, TitleAndMenuFollowTheOpenCategory) {
    struct Case {
        const char* name;
        MailCategory category;
        std::vector<Mail> mails;
        std::string title;
        std::vector<std::string> menu;
    };
    // The order is part of the expectation, since the menus are compared as whole vectors and
    // other tests address the archive entry by index 3.
    const std::vector<std::string> allFour{
        text(Strings::emailCleanupActionUnsubscribeMoveToTrash), text(Strings::emailCleanupActionJustUnsubscribe),
        text(Strings::emailCleanupActionUnsubscribeArchive), text(Strings::emailCleanupActionJustArchive)};
    const std::vector<Case> cases{
        {"spam",
         MailCategory::spam,
         {draftFrom("d1", "a@x.com"), mail("m1").from("a@x.com")},
         text(Strings::emailCleanupActionMoveToTrash),
         {}},
        {"drafts", MailCategory::drafts, {draftFrom("d1", "a@x.com")}, text(Strings::emailCleanupActionRemove), {}},
        {"subscriptions",
         MailCategory::manageSubscriptions,
         {mail("m1").from("a@x.com").oneClick()},
         text(Strings::emailCleanupActionUnsubscribe),
         {text(Strings::emailCleanupActionUnsubscribeMoveToTrash),
          text(Strings::emailCleanupActionUnsubscribeArchive)}},
        {"senders, drafts only",
         MailCategory::senders,
         {draftFrom("d1", "a@x.com"), draftFrom("d2", "a@x.com")},
         text(Strings::emailCleanupActionRemove),
         allFour},
        {"senders, a draft and a mail",
         MailCategory::senders,
         {draftFrom("d1", "a@x.com"), mail("m1").from("a@x.com")},
         text(Strings::emailCleanupActionMoveToTrash),
         allFour},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FooterFixture f;
        const auto node = f.schedulers.senders(c.category);
        node->add({senderRow(c.mails)});
        // Selecting before opening means the first values published for this node already reflect
        // the selection.
        node->select();
        f.open(node);
        EXPECT_EQ(f.titles->values.back(), c.title);
        EXPECT_TRUE(f.enabled->values.back());
        std::vector<std::string> titles;
        for (const auto& entry : f.menus->values.back()) {
            titles.push_back(entry.title);
        }
        EXPECT_EQ(titles, c.menu);
    }
}

// Changes the selection on a node that is already open, so the title has to follow the selection
// and not just the opening.
TEST(EmailCleanupFooterViewModel, SendersTitleTurnsToTrashWhenAMailJoinsTheDrafts) {
    FooterFixture f;
    const auto node = f.schedulers.senders(MailCategory::senders);
    node->add({senderRow({draftFrom("d1", "a@x.com"), mail("m1").from("a@x.com")})});
    const auto& row = node->typedChildren()[0];
    // Children are addressed in the order the mails were given: 0 is the draft, 1 is the ordinary
    // mail.
    row->typedChildren()[0]->select();
    f.open(node);
    EXPECT_EQ(f.titles->values.back(), text(Strings::emailCleanupActionRemove));
    row->typedChildren()[1]->select();
    f.settle();
    EXPECT_EQ(f.titles->values.back(), text(Strings::emailCleanupActionMoveToTrash));
}

// The first three entries involve unsubscribing and the fourth only archives, so their conditions
// differ. With one-click sender a and plain sender b both selected, entries 0 to 2 are disabled
// while entry 3 stays enabled.
TEST(EmailCleanupFooterViewModel, MenuEntriesNeedASelectionAndOneClickSenders) {
    struct Case {
        const char* name;
        std::vector<std::vector<Mail>> rows;
        bool selectAll;
        bool unsubscribeEnabled;
        bool archiveEnabled;
    };
    const std::vector<Case> cases{
        {"nothing selected", {{mail("1").from("a@x.com").oneClick()}}, false, false, false},
        {"a sender without one-click",
         {{mail("1").from("a@x.com").oneClick()}, {mail("2").from("b@x.com")}},
         true,
         false,
         true},
        {"every sender one-click", {{mail("1").from("a@x.com").oneClick()}}, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FooterFixture f;
        const auto node = f.schedulers.senders(MailCategory::newslettersAndPromotions);
        for (const auto& mails : c.rows) {
            node->add({senderRow(mails)});
        }
        if (c.selectAll) {
            node->select();
        }
        f.open(node);
        const auto menu = f.menu();
        // Stops the test before the indexing below could run past a shorter menu.
        ASSERT_EQ(menu.size(), 4U);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(menu[i].second, c.unsubscribeEnabled) << menu[i].first;
        }
        EXPECT_EQ(menu[3].second, c.archiveEnabled);
        EXPECT_EQ(f.enabled->values.back(), c.selectAll);
    }
}

TEST(EmailCleanupFooterViewModel, NoCategoryOpenShowsRemoveDisabledAndAnEmptyMenuAndWarnsOnPress) {
    // Two ways to have no category: no node at all, and a sender row, which is a node but not a
    // category. Both must end in the same state.
    for (const Node& node : {Node(), Node(senderRow({mail("1")}))}) {
        FooterFixture f;
        f.open(node);
        EXPECT_EQ(f.titles->values.back(), text(Strings::emailCleanupActionRemove));
        EXPECT_FALSE(f.enabled->values.back());
        EXPECT_TRUE(f.menus->values.back().empty());
        // A press in this state leaves one warning and returns without asking for confirmation.
        f.footer->performPrimaryAction();
        ASSERT_EQ(f.log->lines().size(), 1U);
        EXPECT_EQ(f.log->lines()[0].level, Platform::LogKit::LogLevel::warning);
        EXPECT_EQ(f.log->lines()[0].message, "Cleanup requested with no category open");
        EXPECT_EQ(f.log->lines()[0].file, "InboxSweepModule/EmailCleanupFooterViewModel");
        EXPECT_TRUE(f.asked.empty());
    }
}

// One press must carry the same action through the question, the node, the armed record and the
// tracker. For senders that action is remove, even though both mails here are ordinary ones.
TEST(EmailCleanupFooterViewModel, PrimaryActionArmsConfirmsRecordsAndCleans) {
    struct Case {
        MailCategory category;
        CleanupAction action;
    };
    for (const auto& c : {Case{MailCategory::manageSubscriptions, CleanupAction::justUnsubscribe},
                          Case{MailCategory::senders, CleanupAction::remove}}) {
        FooterFixture f;
        const auto node = f.schedulers.senders(c.category);
        node->add({senderRow({mail("1").from("a@x.com").oneClick(), mail("2").from("a@x.com").oneClick()})});
        node->select();
        f.open(node);
        f.footer->performPrimaryAction();
        ASSERT_EQ(f.asked.size(), 1U);
        EXPECT_EQ(f.asked[0].action(), c.action);
        EXPECT_EQ(node->pendingAction(), c.action);
        EXPECT_EQ(f.armed, (std::vector<std::pair<CleanupAction, MailCategory>>{{c.action, c.category}}));
        EXPECT_EQ(f.dataManager->cleaned, std::vector<Node>{node});
        EXPECT_EQ(f.tracker->armedRemovalType(), c.action);
        // The tracker must hold the count the user was shown in the question, not one computed
        // separately.
        EXPECT_EQ(f.tracker->armedMailCount(), f.asked[0].mailCount());
    }
}

// The report needs no open category, and the event list must hold nothing else.
TEST(EmailCleanupFooterViewModel, OpeningTheMenuReportsClickMore) {
    FooterFixture f;
    f.footer->secondaryActionsMenuOpened();
    EXPECT_EQ(f.actions(), std::vector<std::string>{"Click More"});
}

TEST(EmailCleanupFooterViewModel, DeclinedQuestionRestoresThePendingActionAndCleansNothing) {
    FooterFixture f;
    f.answer = [](const CleanupConfirmation&) { return false; };
    const auto node = f.schedulers.senders(MailCategory::senders);
    node->add({senderRow({mail("1").from("a@x.com").oneClick()})});
    node->select();
    f.open(node);
    // Taken before the press, because the menu entry may change the pending action for the
    // question and a refusal has to put this value back.
    const auto before = node->pendingAction();
    // Invokes the entry's own closure, as a click on the menu would.
    f.menus->values.back()[3].action(); // just archive
    EXPECT_EQ(f.asked.size(), 1U);
    EXPECT_EQ(node->pendingAction(), before);
    // Opening the category reported it; declining reports the cancel.
    EXPECT_EQ(f.actions(), (std::vector<std::string>{"Review Details", "Click Cancel"}));
    EXPECT_TRUE(f.armed.empty());
    EXPECT_TRUE(f.dataManager->cleaned.empty());
}

// A confirmation only counts for the selection it described. Here the first question covers 1
// mail, the selection grows to 2 during it, and the accepted answer leads to a second question
// instead of a clean.
TEST(EmailCleanupFooterViewModel, SelectionChangedWhileAskingAsksAgainWithTheNewCounts) {
    FooterFixture f;
    const auto node = f.schedulers.senders(MailCategory::senders);
    node->add({senderRow({mail("1").from("a@x.com"), mail("2").from("a@x.com")})});
    const auto& row = node->typedChildren()[0];
    row->typedChildren()[0]->select();
    f.open(node);
    // The second time round the mail is already selected, so the selection stays the same and the
    // loop ends after two questions and a single clean.
    f.answer = [&](const CleanupConfirmation&) {
        row->typedChildren()[1]->select(); // while the question is open
        return true;
    };
    f.footer->performPrimaryAction();
    ASSERT_EQ(f.asked.size(), 2U);
    EXPECT_EQ(f.asked[0].mailCount(), 1);
    EXPECT_EQ(f.asked[1].mailCount(), 2);
    EXPECT_EQ(f.dataManager->cleaned.size(), 1U);
}

// Walks one footer through no status, a running counter and then a failure. The steps build on
// each other, so their order matters.
TEST(EmailCleanupFooterViewModel, LeadingStatusShowsTheCounterOrTheFailure) {
    const auto counterText = [](std::int64_t scanned, std::int64_t total) {
        return Strings::text(Strings::emailCleanupScanCounterFormat(scanned, total));
    };
    FooterFixture f;
    const auto statuses = record(f.footer->leadingStatus());
    f.settle();
    EXPECT_EQ(statuses->values.back(), std::nullopt);

    // Completion follows from the two numbers: 9 of 10 is still running, 10 of 10 is complete.
    for (const auto& [scanned, complete] : {std::pair{9, false}, std::pair{10, true}}) {
        f.counter.send(ScanCount{scanned, 10});
        f.settle();
        const auto shown = statuses->values.back();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->text, counterText(scanned, 10));
        EXPECT_EQ(shown->isComplete, complete);
        EXPECT_EQ(shown->tooltip, text(Strings::emailCleanupManagerLoadingTooltip));
        EXPECT_FALSE(shown->actionTitle);
    }

    // The counter still holds 10 of 10 at this point, yet the text must come from the failure's 3
    // of 10, so a failure takes precedence. The retry action appears only when the failure allows
    // it, which is why just the second pass runs it and finds one retry.
    for (const bool canRetry : {false, true}) {
        f.failure.send(ScanErrorState{3, 10, canRetry, ScanErrorState::Surface::dataManager});
        f.settle();
        const auto shown = statuses->values.back();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->text, counterText(3, 10));
        EXPECT_EQ(shown->secondaryText, std::nullopt);
        EXPECT_EQ(shown->isComplete, std::nullopt);
        EXPECT_EQ(shown->tooltip, text(Strings::emailCleanupScanErrorFinalManagerMessage));
        EXPECT_EQ(shown->actionTitle.has_value(), canRetry);
        if (canRetry) {
            shown->action();
            EXPECT_EQ(f.retries, 1);
        }
    }
}

// Selection changes arriving within one window must collapse into a single update, and an
// unchanged title must not be published again.
TEST(EmailCleanupFooterViewModel, BurstOfSelectionChangesRepublishesTheMenuOnce) {
    FooterFixture f;
    const auto node = f.schedulers.senders(MailCategory::senders);
    node->add({senderRow({mail("1").from("a@x.com").oneClick()}), senderRow({mail("2").from("b@x.com").oneClick()})});
    f.open(node);
    // Baselines taken after opening, so the values published while the category opened are not
    // counted.
    const auto menusBefore = f.menus->values.size();
    const auto titlesBefore = f.titles->values.size();
    const auto& first = node->typedChildren()[0];
    // This row stays selected throughout, so the menu is due to be enabled however the other row
    // ends up. The loop's last step, i = 999, is odd and deselects the first row, leaving exactly
    // one selection.
    node->typedChildren()[1]->select();
    for (int i = 0; i < 1000; ++i) {
        if (i % 2 == 0) {
            first->select();
        } else {
            first->deselect();
        }
    }
    f.settle();
    // A second round gives a late duplicate the chance to arrive, which would push the menu count
    // to two above the baseline.
    f.settle();
    EXPECT_EQ(f.menus->values.size(), menusBefore + 1) << "one selection, menu enabled once";
    EXPECT_EQ(f.titles->values.size(), titlesBefore) << "the title did not change";
}

} // namespace
