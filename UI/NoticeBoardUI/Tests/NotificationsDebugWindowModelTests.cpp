/*
 * Checks the text and symbol tables of a notifications debug console, the sections and rows built
 * from notifications, and the controller that opens its window. The content tests call static
 * builders with made-up notifications or with a model from the harness, whose core takes published
 * lists and records refresh requests. The controller tests use a fixture with its own notification
 * center and a fake window that only counts calls. A posted command has no visible effect until
 * the main queue is drained, so those tests observe, post, drain and then read the counters.
 */
#include "NoticeTestSupport.hpp"

#include <NoticeBoardUI/Common/Sources/DebugConsole/DebugSymbol.hpp>
#include <NoticeBoardUI/Common/Sources/DebugConsole/LiveTabContent.hpp>
#include <NoticeBoardUI/Common/Sources/DebugConsole/NotificationsDebugController.hpp>
#include <NoticeBoardUI/Common/Sources/DebugConsole/NotificationsDebugLayout.hpp>
#include <NoticeBoardUI/Common/Sources/DebugConsole/ShowNotificationsDebugMenu.hpp>

#include <NoticeBoardUI/Testing/DebugConsoleHarness.hpp>

#include <Platform/Concurrency/MainRunLoop.hpp>
#include <Platform/Publishers/NotificationCenter.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace NoticeBoardUI {
namespace {

using NoticeBoardUI::TestSupport::drainMainQueue;
using NoticeBoardUI::TestSupport::ids;
// Title and message are derived from the id, so "n" gives "Title n" and "Message n", and a test
// can tell notifications apart by id alone. The defaults give an unexpired, unread notification
// without an action.
Notification windowNotification(const std::string& id, bool expired = false, bool read = false,
                                std::optional<std::string> action = std::nullopt) {
    return Testing::debugNotification(id, "Title " + id, "Message " + id, expired, read, std::move(action));
}

// Comparing the whole list pins both the set of cases and their order: adding, removing or moving
// a case fails here until the expected list is changed too.
TEST(DebugSymbol, NamesEveryCaseOnceAndAnswersNoneForOthers) {
    const std::vector<std::string> expected{"bell.badge",
                                            "externaldrive",
                                            "macwindow",
                                            "app.badge",
                                            "server.rack",
                                            "cursorarrow.click",
                                            "doc.on.doc",
                                            "arrow.right",
                                            "exclamationmark.triangle.fill",
                                            "arrowtriangle.right.fill",
                                            "circle"};
    std::vector<std::string> names;
    for (const DebugSymbol symbol : DebugSymbol::allCases()) {
        names.emplace_back(symbol.rawValue());
        EXPECT_EQ(DebugSymbol::fromRawValue(symbol.rawValue()), symbol);
        // Uses the name appended two lines above, so the append has to come first. For example,
        // "bell.badge" must give "Symbols/bell.badge.svg".
        EXPECT_EQ(symbol.imagePath(), "Symbols/" + names.back() + ".svg");
    }
    EXPECT_EQ(names, expected);
    // Near misses show that the lookup is exact: "bell" is only a prefix of "bell.badge", "Circle"
    // differs from "circle" in case alone, and "circle " has a trailing space. None of them may be
    // trimmed, folded or completed into a match.
    for (const char* other : {"", "bell", "Circle", "bell.fill", "circle "}) {
        EXPECT_EQ(DebugSymbol::fromRawValue(other), std::nullopt) << other;
    }
}

TEST(NotificationsDebugLayout, ListsTheFiveTabsInOrderWithTheMockServerPlaceholderLast) {
    std::vector<std::pair<std::string, std::string>> labels;
    for (const auto& tab : NotificationsDebugLayout::tabs()) {
        labels.emplace_back(tab.label, tab.symbol.rawValue());
    }
    const std::vector<std::pair<std::string, std::string>> expected{{"Live", "bell.badge"},
                                                                    {"Storage", "externaldrive"},
                                                                    {"Modal", "macwindow"},
                                                                    {"Apps", "app.badge"},
                                                                    {"Mock Server", "server.rack"}};
    EXPECT_EQ(labels, expected);
    const auto placeholder = PlaceholderTabContent::mockServer();
    EXPECT_EQ(placeholder.icon, "server.rack");
    EXPECT_EQ(placeholder.title, "Mock Server");
    EXPECT_EQ(placeholder.description, "A local HTTP server serving a custom notifications payload will live here, "
                                       "so the whole fetch path can be exercised without a real backend.");
    EXPECT_EQ(showNotificationsDebugMenu(), "com.dravix.sparrowick.showNotificationsDebugMenu");
    // Compares addresses, not text: both calls must return a reference to the same object, so
    // equal copies would fail.
    EXPECT_EQ(&showNotificationsDebugMenu(), &showNotificationsDebugMenu());
}

TEST(LiveTabContent, SectionsFollowTheListsAndTheCheckboxWithoutSortingOrMerging) {
    const std::string publishedEmpty = "No active notifications — trigger Force Refresh to fetch from backend.";
    const std::string expiredEmpty = "No expired notifs we are good to go.";
    // Holds only what differs between the cases. Subtitles and empty texts are the same in each
    // case and are checked apart from the table.
    struct Section {
        std::string title;
        std::string count;
        std::vector<std::string> ids;
    };
    struct Case {
        const char* name;
        std::vector<Notification> live;
        std::vector<Notification> expired;
        bool showExpired;
        std::vector<Section> sections;
    };
    // The ids run backwards on purpose, "b" before "a" and "z" before "x", so a builder that
    // sorted its input would fail.
    const std::vector<Case> cases{
        {"empty, hidden", {}, {}, false, {{"Published", "(0)", {}}}},
        {"empty, shown", {}, {}, true, {{"Published", "(0)", {}}, {"Expired", "(0)", {}}}},
        {"live only, shown",
         {windowNotification("b"), windowNotification("a")},
         {},
         true,
         {{"Published", "(2)", {"b", "a"}}, {"Expired", "(0)", {}}}},
        // The expired list exists but the checkbox is off: one section, whatever the model holds.
        {"live and expired, hidden",
         {windowNotification("b"), windowNotification("a")},
         {windowNotification("x", true)},
         false,
         {{"Published", "(2)", {"b", "a"}}}},
        {"live and expired, shown",
         {windowNotification("b"), windowNotification("a")},
         {windowNotification("z", true), windowNotification("x", true)},
         true,
         {{"Published", "(2)", {"b", "a"}}, {"Expired", "(2)", {"z", "x"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto sections = LiveTabContent::sections(c.live, c.expired, c.showExpired);
        // Has to be an ASSERT: the loop below indexes both vectors with one index, and a size
        // mismatch would read past the end of the shorter one.
        ASSERT_EQ(sections.size(), c.sections.size());
        for (std::size_t index = 0; index < sections.size(); ++index) {
            EXPECT_EQ(sections[index].title, c.sections[index].title);
            EXPECT_EQ(sections[index].countText(), c.sections[index].count);
            EXPECT_EQ(ids(sections[index].notifications), c.sections[index].ids);
        }
        // Index 0 exists because each case expects at least the Published section and the sizes
        // have just been matched. The empty text is checked for filled lists too, so a section
        // carries it whether or not it has rows.
        EXPECT_EQ(sections[0].subtitle, "validated and non-expired — what the app's UI actually sees");
        EXPECT_EQ(sections[0].emptyText, publishedEmpty);
        if (sections.size() == 2) {
            EXPECT_EQ(sections[1].subtitle, "all notifs whose expiration date has passed");
            EXPECT_EQ(sections[1].emptyText, expiredEmpty);
        }
    }
}

// One published list holds both kinds, and the model has to split it: "live" ends up in the first
// section and "old", marked expired, in the second.
TEST(LiveTabContent, SectionsOfTheViewModelReadItsListsAndSwitch) {
    Testing::DebugConsoleHarness harness;
    auto& model = *harness.make();
    harness.core->publish({windowNotification("live"), windowNotification("old", true)});
    drainMainQueue();
    // The switch starts off, so there is a single section although an expired notification has
    // already been published.
    ASSERT_EQ(LiveTabContent::sections(model).size(), 1U);
    model.setShowExpiredNotifications(true);
    // Built again after the switch changed, with no drain in between: the new setting must be
    // visible to the very next call.
    const auto sections = LiveTabContent::sections(model);
    ASSERT_EQ(sections.size(), 2U);
    EXPECT_EQ(ids(sections[0].notifications), std::vector<std::string>{"live"});
    EXPECT_EQ(ids(sections[1].notifications), std::vector<std::string>{"old"});
}

TEST(NotificationRowContent, BadgesAskTheExpiryTestAtEveryReadingAndLinesCountTheAction) {
    struct Case {
        bool expired;
        bool read;
        std::vector<DebugBadge> badges;
    };
    // Covers the four combinations of the two flags. The read state always yields a badge, while
    // Expired is added only when it applies and then comes first.
    for (const Case& c : {
             Case{false, false, {{"Unread", DebugColor::orange}}},
             Case{false, true, {{"Read", DebugColor::green}}},
             Case{true, false, {{"Expired", DebugColor::red}, {"Unread", DebugColor::orange}}},
             Case{true, true, {{"Expired", DebugColor::red}, {"Read", DebugColor::green}}},
         }) {
        SCOPED_TRACE(testing::Message() << "expired " << c.expired << ", read " << c.read);
        EXPECT_EQ(NotificationRowContent::of(windowNotification("n", c.expired, c.read)).badges, c.badges);
    }

    // The expiry test is the notification's, asked each time: a notification that expires between two drawings
    // gains the badge.
    bool expired = false;
    int calls = 0;
    auto changing = windowNotification("n", false, true, "Open");
    // Replaces the fixed expiry answer with one that reads the local flag by reference, so the
    // result can change without touching the notification again.
    changing.isExpired = [&] {
        ++calls;
        return expired;
    };
    const auto before = NotificationRowContent::of(changing);
    expired = true;
    const auto after = NotificationRowContent::of(changing);
    // Two rows were built and the test ran twice, so building a row asks exactly once and no
    // earlier answer is reused.
    EXPECT_EQ(calls, 2);
    // The first row keeps its single Read badge after the flag flips, since a row is a snapshot of
    // the moment it was built.
    EXPECT_EQ(before.badges.size(), 1U);
    EXPECT_EQ(after.badges.front(), (DebugBadge{"Expired", DebugColor::red}));

    EXPECT_EQ(after.id, "n");
    EXPECT_EQ(after.title, "Title n");
    EXPECT_EQ(after.message, "Message n");
    EXPECT_EQ(after.actionButtonTitle, "Open");
    EXPECT_EQ(after.lineCount(), 4U);
    // The action accounts for one line: "n" has "Open" and counts 4, "m" has no action and counts
    // 3.
    EXPECT_EQ(NotificationRowContent::of(windowNotification("m")).lineCount(), 3U);
}

// The colour is part of the expectation: orange while the pause is on, secondary while it is off.
TEST(LiveTabContent, PauseCaptionSaysWhatThePauseDoesInItsColour) {
    EXPECT_EQ(LiveTabContent::pauseCaption(true),
              (DebugCaption{"On — automatic refreshes are skipped, so a staged payload survives a relaunch. Force "
                            "Refresh still fetches.",
                            DebugColor::orange}));
    EXPECT_EQ(LiveTabContent::pauseCaption(false),
              (DebugCaption{"Off — the backend overwrites storage on launch and on activation changes.",
                            DebugColor::secondary}));
}

TEST(LiveTabContent, RefreshButtonsAskTheCentreAndReportAtOnce) {
    Testing::DebugConsoleHarness harness;
    auto& model = *harness.make();
    // Runs whatever making the model has queued before the buttons are tried.
    drainMainQueue();

    LiveTabContent::perform(LiveTabContent::Refresh::force, model);
    EXPECT_EQ(harness.core->refreshes(), std::vector<NotificationsRefreshMode>{NotificationsRefreshMode::remote});
    // Read without draining the queue, so the status text must be set within the call itself.
    EXPECT_EQ(model.statusMessage().get(), "Refresh triggered\u2026");

    LiveTabContent::perform(LiveTabContent::Refresh::persisted, model);
    // The core's record accumulates, so the earlier remote request is still listed ahead of the
    // new local one. This checks the order as well as the mapping of persisted to local.
    EXPECT_EQ(harness.core->refreshes(), (std::vector<NotificationsRefreshMode>{NotificationsRefreshMode::remote,
                                                                                NotificationsRefreshMode::local}));
    EXPECT_EQ(model.statusMessage().get(), "Local Refresh triggered\u2026");

    EXPECT_EQ(LiveTabContent::buttonTitle(LiveTabContent::Refresh::force), "Force Refresh");
    EXPECT_EQ(LiveTabContent::buttonTitle(LiveTabContent::Refresh::persisted), "Refresh Persisted Notifications");
}

/// Records what the controller asks of its window.
struct FakeWindow final : DebugWindowHosting {
    // Kept outside the window because the factory gives the window away in a unique_ptr. Sharing
    // the counters lets a test read them without reaching the window through the controller.
    struct Calls {
        int centred = 0;
        int shown = 0;
        int broughtForward = 0;
    };
    explicit FakeWindow(std::shared_ptr<Calls> calls) : calls(std::move(calls)) {}
    void center() override { ++calls->centred; }
    void showWindow() override { ++calls->shown; }
    void makeKeyAndOrderFront() override { ++calls->broughtForward; }
    std::shared_ptr<Calls> calls;
};

/// A controller over a centre of its own, with a window factory that counts the windows it builds.
struct ControllerFixture {
    // The member initialisers have run by now, so the model, center and counters exist when the
    // controller is made. The factory captures this, so a fixture must stay where it was
    // constructed.
    ControllerFixture() {
        controller = NotificationsDebugController::make(
            model,
            [this](std::shared_ptr<NotificationsDebugViewModel> given) {
                // The controller must hand the factory the very model it was made with, not
                // another instance.
                EXPECT_EQ(given, model);
                ++built;
                return std::make_unique<FakeWindow>(calls);
            },
            center.get());
    }

    // Only posts the command. A test that expects a window has to drain the main queue afterwards.
    void post() { center->post(showNotificationsDebugMenu(), &built); }

    // Declaration order matters: the model's initialiser calls the harness, so the harness comes
    // first. The controller comes last and is therefore released first, while the center and the
    // state its factory uses still exist.
    Testing::DebugConsoleHarness harness;
    std::shared_ptr<NotificationsDebugViewModel> model = harness.make();
    std::shared_ptr<Platform::Publishers::NotificationCenter> center = Platform::Publishers::NotificationCenter::make();
    std::shared_ptr<FakeWindow::Calls> calls = std::make_shared<FakeWindow::Calls>();
    int built = 0;
    std::shared_ptr<NotificationsDebugController> controller;
};

TEST(NotificationsDebugController, BuildsOneWindowOnTheFirstCommandAndOnlyBringsItForwardAfter) {
    ControllerFixture fixture;
    EXPECT_EQ(fixture.controller->windowController(), nullptr);
    fixture.controller->observeShowDebugMenuCommand();

    // Two commands in quick succession: one window, centred and shown once, then brought forward.
    fixture.post();
    fixture.post();
    // Both commands are already posted, yet nothing may be built inside the post itself.
    EXPECT_EQ(fixture.built, 0) << "the window waits for the main queue";
    drainMainQueue();
    EXPECT_EQ(fixture.built, 1);
    EXPECT_EQ(fixture.calls->centred, 1);
    EXPECT_EQ(fixture.calls->shown, 1);
    // The first job builds, centres and shows the window without bringing it forward; the second
    // finds it there and only brings it forward. Two commands therefore give one of each count.
    EXPECT_EQ(fixture.calls->broughtForward, 1);
    EXPECT_NE(fixture.controller->windowController(), nullptr);

    // After the user closed it: the same window again, where it was.
    fixture.post();
    drainMainQueue();
    EXPECT_EQ(fixture.built, 1);
    // Still 1, so a later command does not centre the window again and its position is kept.
    EXPECT_EQ(fixture.calls->centred, 1);
    EXPECT_EQ(fixture.calls->broughtForward, 2);

    // Another name opens nothing.
    fixture.center->post("com.dravix.sparrowick.somethingElse");
    // The drain is needed for the check to mean anything: without it the count would stay at 2
    // even if the other name had queued a job.
    drainMainQueue();
    EXPECT_EQ(fixture.calls->broughtForward, 2);
}

// A doubled subscription would show up as an extra job per post. The first post would then build
// the window and also bring it forward, giving 1 where 0 is expected.
TEST(NotificationsDebugController, ObservingTwiceLeavesOneSubscription) {
    ControllerFixture fixture;
    fixture.controller->observeShowDebugMenuCommand();
    fixture.controller->observeShowDebugMenuCommand();
    fixture.post();
    drainMainQueue();
    EXPECT_EQ(fixture.built, 1);
    EXPECT_EQ(fixture.calls->broughtForward, 0);
    fixture.post();
    drainMainQueue();
    EXPECT_EQ(fixture.calls->broughtForward, 1);
}

TEST(NotificationsDebugController, ACommandWithoutAControllerOpensNothing) {
    // Released between the delivery and the queued job, and before a later command.
    ControllerFixture fixture;
    fixture.controller->observeShowDebugMenuCommand();
    fixture.post();
    // Drops the fixture's reference while a job is still queued. The test passes only if neither
    // the subscription nor that job keeps the controller alive and working.
    fixture.controller.reset();
    drainMainQueue();
    fixture.post();
    drainMainQueue();
    // One check covers both posts, since a window built by either would have raised the count.
    EXPECT_EQ(fixture.built, 0);

    // Never observing: nothing either.
    ControllerFixture unobserved;
    unobserved.post();
    drainMainQueue();
    EXPECT_EQ(unobserved.built, 0);
}

TEST(NotificationsDebugController, TellsTheCentreWhetherExpiredNotificationsAreShown) {
    ControllerFixture fixture;
    EXPECT_FALSE(fixture.controller->showExpiredNotifications());
    // The change is made on the model and read through the controller, so the controller must not
    // answer from a value stored when it was made.
    fixture.model->setShowExpiredNotifications(true);
    EXPECT_TRUE(fixture.controller->showExpiredNotifications());
    EXPECT_EQ(fixture.controller->viewModel(), fixture.model);
}

} // namespace
} // namespace NoticeBoardUI
