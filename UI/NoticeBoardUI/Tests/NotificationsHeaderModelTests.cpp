/*
 * Drives the header model with hand-made notification lists and panel states and checks what it
 * asks of the teaser, the badge, the analytics tracker and the bell action. Lists and panel states
 * go in through publishers and are delivered as the test scheduler is advanced, which send() and
 * setPanel() do; hover, availability and tap calls go to the model directly. The teaser is a
 * recording double whose state the tests may also set by hand, to reach a condition that the
 * model's own steps would not leave behind. Time is virtual, so throttling is checked to the
 * millisecond without waiting.
 */
#include "NoticeTestSupport.hpp"

#include <NoticeBoardUI/Common/Sources/Header/NotificationsHeaderModel.hpp>

#include <NoticeBoardUI/Testing/RecordingNotificationsAnalyticsTracker.hpp>

#include <Platform/Publishers/PassthroughSubject.hpp>
#include <Platform/Publishers/TestScheduler.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using NoticeBoardUI::TestSupport::TrackerOperation;
using namespace NoticeBoardUI;
using Platform::Concurrency::Duration;
using Platform::Foundation::Date;

Notification notice(const std::string& id, double timestamp, bool isRead = false,
                    std::vector<NotificationPresentation> presentations = {NotificationPresentation::teaser}) {
    const NotificationImageReference image{
        NotificationImageReference::ImageKind::predefined(NotificationImageInternalReference::sale)};
    // The record repeats the id, time, image and presentations of the value around it, so that
    // both describe the same notification.
    DXNotification record{.id = id,
                          .title = {{{"en", "Title " + id}}, std::nullopt},
                          .message = {{{"en", "Message " + id}}, std::nullopt},
                          .timestamp = Date(timestamp),
                          .image = image,
                          .presentations = presentations};
    Notification value{.id = id,
                       .title = "Title " + id,
                       .message = "Message " + id,
                       .timestamp = Date(timestamp),
                       .image = image,
                       .presentations = std::move(presentations),
                       .dxNotification = std::move(record)};
    value.isRead = isRead;
    return value;
}

/// Records what the model asks of the teaser and changes state at once, as a teaser outside a window does.
class RecordingTeaser final : public NotificationsHeaderTeaser {
public:
    TeaserState currentState = TeaserState::hidden;
    bool hoverLocked = false;
    bool pointerInside = false;
    std::optional<Notification> shown;
    std::vector<std::string> calls;

    [[nodiscard]] TeaserState state() const override { return currentState; }
    [[nodiscard]] bool isHoverLocked() const override { return hoverLocked; }
    [[nodiscard]] const std::optional<Notification>& currentNotification() const override { return shown; }
    [[nodiscard]] bool isPointerInside() const override { return pointerInside; }

    void setState(TeaserState state) override {
        calls.push_back(std::string("setState ") + name(state));
        currentState = state;
    }
    void update(const std::optional<Notification>& notification, const std::shared_ptr<ImageLoader>&) override {
        calls.push_back("update " + (notification ? notification->id : std::string("none")));
        // The call is logged before this check, so tests see repeated updates as well. An equal
        // notification leaves the state as it is, which means that update() alone cannot bring a
        // hidden teaser back for an unchanged candidate.
        if (notification == shown) {
            return;
        }
        shown = notification;
        // A new notification collapses the teaser from whatever state it was in, and none hides
        // it; no setState call is logged for either.
        currentState = notification ? TeaserState::collapsed : TeaserState::hidden;
    }
    void configureIcon(const NotificationImageReference&, const std::shared_ptr<ImageLoader>&) override {
        calls.push_back("configureIcon");
    }

    static const char* name(TeaserState state) {
        switch (state) {
        case TeaserState::expanded:
            return "expanded";
        case TeaserState::collapsed:
            return "collapsed";
        case TeaserState::hidden:
            return "hidden";
        }
        // Reached just for a value outside the enumerators; the switch has no default, so a
        // compiler can warn when a state is added.
        return "";
    }
};

class NotificationsHeaderModelTest : public testing::Test {
protected:
    NotificationsHeaderModelTest() {
        // The bell action does no more than count, so running it does not close the panel in these
        // tests. The null argument is the image loader, which the double ignores.
        model = NotificationsHeaderModel::create({lists.eraseToAnyPublisher(), panel.eraseToAnyPublisher(), tracker,
                                                  [this] { ++bellActions; }, nullptr, scheduler});
        model->attach(teaser, [this](bool visible) { badges.push_back(visible); });
    }

    /// Sends a list and lets it through the throttle.
    void send(const std::vector<Notification>& list) {
        lists.send(list);
        // As long as the throttle window, so the list is delivered and the next send() is not held
        // back by this one.
        scheduler->advance(Duration::milliseconds(100));
    }
    void setPanel(bool visible) {
        panel.send(visible);
        // No time is added: panel values are not throttled and just need the scheduler to run what
        // is due.
        scheduler->advance();
    }
    [[nodiscard]] std::vector<std::pair<TrackerOperation, std::string>> reports() const {
        std::vector<std::pair<TrackerOperation, std::string>> result;
        // Keeps the operation and the first id of each call, or an empty string if there is none.
        // Source and position are left out and need a check of their own.
        for (const auto& call : tracker->calls) {
            result.emplace_back(call.operation, call.notificationIDs.empty() ? "" : call.notificationIDs.front());
        }
        return result;
    }

    Platform::Publishers::PassthroughSubject<std::vector<Notification>> lists;
    Platform::Publishers::PassthroughSubject<bool> panel;
    std::shared_ptr<Platform::Publishers::TestScheduler> scheduler =
        std::make_shared<Platform::Publishers::TestScheduler>();
    std::shared_ptr<Testing::RecordingNotificationsAnalyticsTracker> tracker =
        std::make_shared<Testing::RecordingNotificationsAnalyticsTracker>();
    RecordingTeaser teaser;
    std::vector<bool> badges;
    int bellActions = 0;
    // Declared last and so destroyed first, while the teaser, the publishers and the fixture its
    // callbacks point to still exist.
    std::shared_ptr<NotificationsHeaderModel> model;
};

TEST_F(NotificationsHeaderModelTest, TheCandidateIsTheNewestUnreadTeaserNotificationStableAtEqualTimes) {
    // Unread but without a teaser presentation: it cannot become the candidate, yet it lights the
    // badge. This row keeps the two rules apart.
    const auto modalOnly = notice("modal", 50, false, {NotificationPresentation::modal});
    struct Case {
        const char* name;
        std::vector<Notification> list;
        std::optional<std::string> candidate;
        bool badge;
    } cases[] = {
        {"empty", {}, std::nullopt, false},
        {"only a modal presentation", {modalOnly}, std::nullopt, true},
        {"the later one, whatever the order", {notice("a", 10), notice("b", 11)}, "b", true},
        {"the later one first", {notice("b", 11), notice("a", 10)}, "b", true},
        {"equal times: the earlier in the list", {notice("a", 10), notice("b", 10)}, "a", true},
        {"a read one never, even when newest", {notice("a", 10), notice("r", 99, true)}, "a", true},
        {"all read", {notice("r", 99, true)}, std::nullopt, false},
    };
    // One model serves all rows, so each row also checks the step from the one before. The last
    // goes from showing "a" to a list with nothing unread, which must clear both teaser and badge.
    for (const auto& c : cases) {
        const auto candidate = NotificationsHeaderModel::teaserCandidate(c.list);
        EXPECT_EQ(candidate ? std::optional(candidate->id) : std::nullopt, c.candidate) << c.name;
        send(c.list);
        EXPECT_EQ(model->isBadgeVisible(), c.badge) << c.name;
        // The static choice and the teaser driven through the publisher must agree.
        EXPECT_EQ(teaser.shown ? std::optional(teaser.shown->id) : std::nullopt, c.candidate) << c.name;
    }
}

TEST_F(NotificationsHeaderModelTest, ADismissedUnreadNotificationStillShowsTheBadge) {
    auto dismissed = notice("d", 10, false, {NotificationPresentation::modal});
    dismissed.isDismissed = true;
    send({dismissed});
    // Exactly one report: attaching the teaser sends none by itself, and neither the dismissal nor
    // the missing teaser presentation keeps the badge dark.
    EXPECT_EQ(badges, std::vector{true});
}

TEST_F(NotificationsHeaderModelTest, ListsAreDeduplicatedAndThrottledToTheLatestPerTenthOfASecond) {
    lists.send({notice("a", 1)});
    scheduler->advance();
    // The first list passes without any delay and opens the window of 100 ms.
    EXPECT_EQ(teaser.calls, std::vector<std::string>{"update a"});
    lists.send({notice("a", 1)});
    lists.send({notice("b", 2)});
    lists.send({notice("c", 3)});
    // Halfway through the window "b" and "c" are still held. At 100 ms just the latest is
    // delivered, so "b" never reaches the teaser.
    scheduler->advance(Duration::milliseconds(50));
    EXPECT_EQ(teaser.calls.size(), 1u);
    scheduler->advance(Duration::milliseconds(50));
    EXPECT_EQ(teaser.calls, (std::vector<std::string>{"update a", "update c"}));
    // An equal list in a row is dropped before the throttle.
    send({notice("c", 3)});
    // The double logs an update even for an equal notification, so an unchanged count shows that
    // the model itself dropped the list.
    EXPECT_EQ(teaser.calls.size(), 2u);
}

TEST_F(NotificationsHeaderModelTest, AnOpenPanelHidesTheTeaserAndClosingItBringsItUpToDate) {
    send({notice("a", 1)});
    ASSERT_EQ(teaser.currentState, TeaserState::collapsed);
    setPanel(true);
    EXPECT_EQ(teaser.currentState, TeaserState::hidden);
    teaser.calls.clear();

    // Recorded while the panel is open, applied when it closes.
    send({notice("a", 1), notice("b", 2)});
    EXPECT_TRUE(teaser.calls.empty());
    // The model moves on to the new candidate at once, although the teaser has not been told yet.
    EXPECT_EQ(model->currentTeaserNotification()->id, "b");
    setPanel(false);
    // No setState is needed here, since an update to a different notification collapses the teaser
    // by itself.
    EXPECT_EQ(teaser.calls, std::vector<std::string>{"update b"});
    EXPECT_EQ(teaser.currentState, TeaserState::collapsed);

    // Unchanged candidate: the icon again, then straight to collapsed.
    setPanel(true);
    teaser.calls.clear();
    setPanel(false);
    // An update with the same "b" would change nothing and leave the teaser hidden, which is why
    // the state has to be set directly.
    EXPECT_EQ(teaser.calls, (std::vector<std::string>{"configureIcon", "setState collapsed"}));
    // Equal panel values in a row are handled once.
    setPanel(false);
    EXPECT_EQ(teaser.calls.size(), 2u);
}

TEST_F(NotificationsHeaderModelTest, AForbiddenTeaserStaysFrozenUntilAllowedAgain) {
    send({notice("a", 1)});
    model->setTeaserAvailable(false);
    // Forbidding the teaser does not hide it while the panel is closed; it keeps both its state
    // and its notification.
    EXPECT_EQ(teaser.currentState, TeaserState::collapsed);
    teaser.pointerInside = true;
    model->updateTeaserHoverState();
    EXPECT_EQ(teaser.currentState, TeaserState::collapsed) << "hover does nothing";
    send({notice("a", 1), notice("b", 2)});
    EXPECT_EQ(teaser.shown->id, "a");
    // A teaser shown while forbidden must not be reported, so the tracker is still empty.
    model->teaserShown(*teaser.shown);
    EXPECT_TRUE(tracker->calls.empty());

    model->setTeaserAvailable(true);
    // The candidate kept moving while the teaser was frozen, so allowing it again goes straight to
    // "b" without a new list.
    EXPECT_EQ(teaser.shown->id, "b");

    // With the panel open both switches only hide; the same value again does nothing at all.
    setPanel(true);
    teaser.calls.clear();
    model->setTeaserAvailable(true);
    EXPECT_TRUE(teaser.calls.empty());
    // Opening the panel has already hidden the teaser. It is put back by hand so that the hide
    // asked for by the next call is visible.
    teaser.currentState = TeaserState::collapsed;
    model->setTeaserAvailable(false);
    EXPECT_EQ(teaser.calls, std::vector<std::string>{"setState hidden"});
}

TEST_F(NotificationsHeaderModelTest, HoverExpandsAndCollapsesUnlessLockedHiddenOrThePanelIsOpen) {
    send({notice("a", 1)});
    teaser.pointerInside = true;
    teaser.hoverLocked = true;
    model->updateTeaserHoverState();
    EXPECT_EQ(teaser.currentState, TeaserState::collapsed) << "locked while a transition runs";
    teaser.hoverLocked = false;
    model->updateTeaserHoverState();
    EXPECT_EQ(teaser.currentState, TeaserState::expanded);
    teaser.pointerInside = false;
    model->updateTeaserHoverState();
    EXPECT_EQ(teaser.currentState, TeaserState::collapsed);

    // Set directly, because the hover must not bring back a teaser that is hidden for any reason.
    teaser.currentState = TeaserState::hidden;
    teaser.pointerInside = true;
    model->updateTeaserHoverState();
    EXPECT_EQ(teaser.currentState, TeaserState::hidden);
    teaser.currentState = TeaserState::collapsed;
    setPanel(true);
    // Undoes the hide that opening the panel caused. The pointer is still inside and nothing is
    // locked, so the open panel alone has to stop the expansion.
    teaser.currentState = TeaserState::collapsed;
    model->updateTeaserHoverState();
    EXPECT_EQ(teaser.currentState, TeaserState::collapsed);
}

TEST_F(NotificationsHeaderModelTest, ShowAndExpandReportOnlyChangesOfNotificationWhileTapsReportEveryTime) {
    const auto a = notice("a", 1);
    const auto b = notice("b", 2);
    send({a});
    model->teaserShown(a);
    model->teaserShown(a);
    teaser.pointerInside = true;
    model->updateTeaserHoverState(); // expands: one report
    // The teaser has to collapse in between, or the second hover would not be an expansion and
    // would prove nothing about repeated reports.
    teaser.pointerInside = false;
    model->updateTeaserHoverState();
    teaser.pointerInside = true;
    model->updateTeaserHoverState(); // again: none
    teaser.pointerInside = false;
    model->updateTeaserHoverState();

    send({a, b});
    model->teaserShown(b);
    teaser.pointerInside = true;
    model->updateTeaserHoverState();
    teaser.pointerInside = false;
    model->updateTeaserHoverState();
    // "b" leaves the list, so "a" becomes the candidate again and the teaser collapses on it,
    // ready for another expansion.
    send({a});
    model->teaserShown(a);
    teaser.pointerInside = true;
    model->updateTeaserHoverState();

    model->teaserActionTapped(a);
    model->teaserActionTapped(a);
    model->teaserCloseTapped(a);
    // Shows and expansions are compared with the last reported notification, not with all earlier
    // ones: a, a gives one report, but a, b, a gives three. Taps are not compared, so the doubled
    // action tap appears twice.
    EXPECT_EQ(reports(), (std::vector<std::pair<TrackerOperation, std::string>>{
                             {TrackerOperation::trackShowTeaser, "a"},
                             {TrackerOperation::trackOpenTeaser, "a"},
                             {TrackerOperation::trackShowTeaser, "b"},
                             {TrackerOperation::trackOpenTeaser, "b"},
                             {TrackerOperation::trackShowTeaser, "a"},
                             {TrackerOperation::trackOpenTeaser, "a"},
                             {TrackerOperation::trackActionButtonClick, "a"},
                             {TrackerOperation::trackActionButtonClick, "a"},
                             {TrackerOperation::trackClickClose, "a"},
                         }));
    for (const auto& call : tracker->calls) {
        if (call.operation == TrackerOperation::trackActionButtonClick ||
            call.operation == TrackerOperation::trackClickClose) {
            EXPECT_EQ(call.source, NotificationsAnalyticsClickSource::teaser);
            // The teaser holds one notification at a time, so its position is reported as 1.
            EXPECT_EQ(call.position, 1);
        }
    }
}

TEST_F(NotificationsHeaderModelTest, DisappearingWithThePanelOpenRunsTheBellActionOnce) {
    model->viewWillDisappear();
    // With the panel closed there is nothing to undo, so disappearing leaves the bell alone.
    EXPECT_EQ(bellActions, 0);
    setPanel(true);
    model->viewWillDisappear();
    EXPECT_EQ(bellActions, 1);
}

} // namespace
