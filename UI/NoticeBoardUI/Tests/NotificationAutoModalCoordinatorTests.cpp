/*
 * Drives the auto-modal coordinator on virtual time and compares what it does outward as text. A
 * test publishes a list of notifications, calls `attempt` and advances the scheduler; the
 * coordinator picks a candidate, waits for its payload within the launch window and, if the gate
 * allows, performs the action half a second later. The opener, the presenter and the recording
 * callback append to one shared event vector, so the order between them is checked as well.
 * Payload statuses come from one subject per modal id, which exists once that notification has
 * been built. Time moves only when a test advances it, so the expected times are exact.
 */
#include "NoticeTestSupport.hpp"

#include <NoticeBoardUI/Common/Sources/Notifications/NotificationAutoModalCoordinator.hpp>

#include <Platform/FileKeeper/Testing/RecordingFileKeeperService.hpp>
#include <Platform/Foundation/Testing/ScopedUserLocale.hpp>
#include <Platform/LogKit/Testing/RecordingLogKit.hpp>
#include <Platform/Publishers/CurrentValueSubject.hpp>
#include <Platform/Publishers/TestScheduler.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace NoticeBoardUI {
namespace {

using NoticeBoardUI::TestSupport::url;
using Platform::Concurrency::Duration;
using Platform::FileKeeper::Testing::RecordingFileKeeperService;
using Platform::Foundation::Date;
using Platform::Foundation::URL;
using Platform::LogKit::LogLevel;
using Platform::LogKit::Testing::RecordingLogKit;
using Platform::Publishers::CurrentValueSubject;
using Platform::Publishers::TestScheduler;
using Coordinator = NotificationAutoModalCoordinator;
using List = Coordinator::NotificationList;
using Eligibility = AutoModalEligibility;

/// Milliseconds since the scheduler's start, as "@1500ms".
std::string at(const TestScheduler& scheduler) {
    // A millisecond is 10^15 attoseconds, and the division drops any remainder: 1.5 s is 1.5 *
    // 10^18 attoseconds and reads "@1500ms".
    const auto atto = (scheduler.now() - TestScheduler::Instant{}).totalAttoseconds();
    return "@" + std::to_string(static_cast<long long>(atto / 1'000'000'000'000'000)) + "ms";
}

/// Every call the coordinator makes outward, as text, in order and with its virtual time.
using Events = std::vector<std::string>;

// Logs the call before giving its answer, so an opening that fails still leaves an "open" event.
// It keeps references to the scheduler and the events, which must outlive it.
class EventLinkOpener final : public NotificationLinkOpenerType {
public:
    EventLinkOpener(const TestScheduler& scheduler, Events& events) : scheduler_(scheduler), events_(events) {}
    bool answer = true;

    // Accepts any URL, so that a test controls failure through `answer` alone.
    [[nodiscard]] bool canOpen(const URL&) const override { return true; }
    bool open(const URL& link) const override {
        events_.push_back("open " + link.absoluteString() + " " + at(scheduler_));
        return answer;
    }

private:
    const TestScheduler& scheduler_;
    Events& events_;
};

// Reports the modal as shown synchronously, from inside `present`. With `shownReports` at 0 the
// report is held back, and the test can send it later through `lastEvents`.
class EventPresenter final : public NotificationsModalPresenterType {
public:
    using NotificationsModalPresenterType::present;
    EventPresenter(const TestScheduler& scheduler, Events& events) : scheduler_(scheduler), events_(events) {}

    /// How often each modal reports itself shown when presented.
    int shownReports = 1;
    /// The events of the last modal, for reports made later by the test.
    NotificationModalEvents lastEvents;

    void present(const NotificationModalContent&, const std::string& notificationID,
                 NotificationsAnalyticsModalTrigger trigger, NotificationModalEvents events) override {
        // Logged before the shown reports run, so that "modal" stands ahead of the "recorded"
        // entry that `onShown` leads to.
        events_.push_back("modal " + notificationID + " " + std::string(Platform::Foundation::rawValue(trigger)) + " " +
                          at(scheduler_));
        // Copied rather than moved, because the loop below still calls `events`.
        lastEvents = events;
        for (int i = 0; i < shownReports; ++i) {
            events.onShown();
        }
    }

private:
    const TestScheduler& scheduler_;
    Events& events_;
};

// The callback beside the status does nothing; these tests steer the coordinator through the
// status alone.
ModalPayload payload(NotificationModalStatus status) {
    return ModalPayload{std::move(status), [] {}};
}

// The content has to be complete for a ready status, but its values do not show up in the events,
// which name only the notification id, the trigger and the time.
NotificationModalStatus readyStatus() {
    return NotificationModalStatus::ready(NotificationModalContent{
        "Title", std::nullopt, std::nullopt, NotificationModalContentType::remote(url("https://example.com/tour")),
        URL::fileURL("/store/icon.png", false), Platform::ModalVideo::ModalVideoFormat::none()});
}

/// A coordinator over a virtual-time scheduler, with notifications whose actions reach a recording opener and
/// presenter; each modal notification's payloads come from a subject of its own, starting at `loading`.
class AutoModalTest : public ::testing::Test {
public:
    // The notifications carry English texts only; another user's language would find none to show.
    const Platform::Foundation::Testing::ScopedUserLocale english_;
    // Declaration order matters from here on: the opener and the presenter hold references to the
    // scheduler and `events_`, so those come first. The coordinator comes last and its reference
    // is therefore given up first.
    std::shared_ptr<TestScheduler> scheduler_ = std::make_shared<TestScheduler>();
    std::shared_ptr<RecordingLogKit> log_ = std::make_shared<RecordingLogKit>();
    Events events_;
    RecordingFileKeeperService files_;
    std::shared_ptr<EventLinkOpener> opener_ = std::make_shared<EventLinkOpener>(*scheduler_, events_);
    std::shared_ptr<EventPresenter> presenter_ = std::make_shared<EventPresenter>(*scheduler_, events_);
    // Keyed by notification id. A subject outlasts the notification it was made for, so a list can
    // be rebuilt and sent again while the status goes on from where it was.
    std::map<std::string, CurrentValueSubject<ModalPayload>> payloads_;

    // The coordinator receives lambdas that read these three members when called, so a test can
    // still change them after the fixture has been built.
    bool canPresent_ = true;
    double timeout_ = 5;
    bool override_ = false;
    std::shared_ptr<Coordinator> coordinator_ = std::make_shared<Coordinator>(
        [this] { return canPresent_; }, [this] { return timeout_; }, [this] { return override_; },
        [this](const std::string& id) { events_.push_back("recorded " + id + " " + at(*scheduler_)); },
        Platform::Publishers::AnyScheduler(scheduler_), log_);

    // The notification and its embedded `dxNotification` get the same id, timestamp, presentations
    // and flag, so the result does not depend on which of the two is read.
    Notification make(const std::string& id, double timestamp, std::optional<NotificationActionReference> reference,
                      bool autoModal = true) {
        const NotificationImageReference image{
            NotificationImageReference::ImageKind::predefined(NotificationImageInternalReference::generic)};
        Notification notification{
            .id = id,
            .title = "",
            .message = "",
            .timestamp = Date(timestamp),
            .image = image,
            .presentations = {NotificationPresentation::modal},
            .autoModal = autoModal,
            .dxNotification = DXNotification{.id = id,
                                             .title = {},
                                             .message = {},
                                             .timestamp = Date(timestamp),
                                             .image = image,
                                             .presentations = {NotificationPresentation::modal},
                                             .autoModal = autoModal},
        };
        // Without a reference the action stays unset, which gives the tests a notification marked
        // autoModal that has nothing to perform.
        if (reference) {
            notification.action =
                NotificationAction(*reference, files_, opener_, presenter_, id, URL::fileURL("/store", true), log_);
        }
        return notification;
    }
    // The id becomes part of the link, so an "open" event shows which notification was performed.
    // The custom scheme is what makes this a deeplink; `webLink` fills the same field with an
    // https address and is not auto-presentable.
    Notification deeplink(const std::string& id, double timestamp) {
        return make(id, timestamp,
                    NotificationActionReference{DXNotificationLocalizedString{}, url("sparrowick://" + id), {}});
    }
    Notification webLink(const std::string& id, double timestamp, bool autoModal = true) {
        return make(id, timestamp,
                    NotificationActionReference{DXNotificationLocalizedString{}, url("https://example.com/" + id), {}},
                    autoModal);
    }
    /// With its package stored, so that presenting it reaches the presenter.
    Notification modal(const std::string& id, double timestamp, bool withPipeline = true) {
        // `make` gives the action "/store" as its folder, and the package for id "m" lies in
        // "/store/m".
        files_.addFile("/store/" + id + "/info.json", R"({"title": {"en": "T"}, "actionTitle": {}, "description": {},
            "actionURL": "https://example.com/tour", "dimensions": {"width": 1, "height": 1}})");
        files_.addFile("/store/" + id + "/icon.png", "\x89PNG");
        Notification notification = make(
            id, timestamp,
            NotificationActionReference{DXNotificationLocalizedString{}, {}, url("https://cdn.example.com/p.zip")});
        // Without a pipeline the notification still has a modal action but no status publisher,
        // and no subject is created for its id.
        if (withPipeline) {
            // `try_emplace` leaves an existing subject alone, so building "m" again for a resent
            // list neither sets its status back to loading nor cuts off a subscriber. Scenarios
            // rely on this when they make "m" ready first and build it once more for the list.
            auto [entry, _] = payloads_.try_emplace(id, payload(NotificationModalStatus::loading()));
            notification.modalStatusPublisher = entry->second.eraseToAnyPublisher();
        }
        return notification;
    }
    // `at` throws for an unknown id, so the notification must have been built by `modal`, with a
    // pipeline, before its status is sent.
    void status(const std::string& id, NotificationModalStatus value) { payloads_.at(id).send(payload(value)); }

    /// The lines written so far, as "W text" or "I text".
    [[nodiscard]] std::vector<std::string> lines() const {
        std::vector<std::string> out;
        // Reading the lines also checks category and asynchronous delivery, so each test that
        // compares log text covers these too.
        for (const auto& line : log_->lines()) {
            EXPECT_EQ(line.category, "NotificationCenter");
            EXPECT_TRUE(line.asynchronous);
            const char* level = line.level == LogLevel::warning ? "W "
                                : line.level == LogLevel::info  ? "I "
                                : line.level == LogLevel::error ? "E "
                                                                : "D ";
            out.push_back(level + line.message);
        }
        return out;
    }

    // Takes a time counted from the scheduler's start, unlike `advance` with a duration, which
    // moves on from the present moment.
    void advanceTo(double seconds) { scheduler_->advance(TestScheduler::Instant{} + Duration::seconds(seconds)); }
};

// Expected when the window runs out while something could still have become ready. The line below
// belongs to a candidate that cannot be shown at all, which ends the attempt early.
const std::string nothingReady = "I Auto-modal: nothing became ready within the launch window";
const std::string unavailable = "I Auto-modal: the candidate's content is unavailable";

std::string ignoring(const std::string& id) {
    return "W Auto-modal: ignoring '" + id +
           "', it is marked autoModal but its action is neither a modal nor a deeplink";
}

TEST_F(AutoModalTest, CandidateAndEligibilityFollowTheTieBreakAndTheOrderOfTests) {
    // These helpers change a copy and return it, so they can be nested around one notification;
    // each sets a field of its own, so the nesting order makes no difference.
    auto presented = [](Notification n) {
        n.wasAutoPresented = true;
        return n;
    };
    auto dismissed = [](Notification n) {
        n.isDismissed = true;
        return n;
    };
    // Expiry is a callable, not a flag, so the state is set by replacing the function.
    auto expired = [](Notification n) {
        n.isExpired = [] { return true; };
        return n;
    };
    struct Case {
        const char* name;
        List list;
        // The id of the expected candidate, or nullopt when nothing may be presented.
        std::optional<std::string> candidate;
        /// The eligibility of each listed notification, in list order.
        std::vector<Eligibility> eligibility;
    };
    // An already presented notification holds back older ones: with "new" at 200 presented, "old"
    // at 100 is not offered. Expired, dismissed and non-presentable ones drop out and hold back
    // nobody, so "d" at 100 wins against a dismissed "x" at 300. A presented "y" at 50 does not
    // matter to "d" either, because it is older.
    const Case cases[] = {
        {"equal timestamps: the greater id wins",
         {modal("a", 100), deeplink("b", 100)},
         "b",
         {Eligibility::supersededByNewer, Eligibility::eligible}},
        {"a later timestamp beats a greater id",
         {deeplink("z", 100), modal("a", 200)},
         "a",
         {Eligibility::supersededByNewer, Eligibility::eligible}},
        {"full tie: the earlier in the list stays",
         {deeplink("d", 100), modal("d", 100)},
         "d",
         {Eligibility::eligible, Eligibility::eligible}},
        {"newest already presented: none, and the older is superseded",
         {presented(modal("new", 200)), deeplink("old", 100)},
         std::nullopt,
         {Eligibility::alreadyPresented, Eligibility::supersededByNewer}},
        {"expiry is tested before dismissal and presentation",
         {expired(dismissed(presented(modal("x", 300)))), deeplink("d", 100)},
         "d",
         {Eligibility::expired, Eligibility::eligible}},
        {"dismissed before presented; neither can be the candidate",
         {dismissed(presented(modal("x", 300))), presented(modal("y", 50)), deeplink("d", 100)},
         "d",
         {Eligibility::dismissed, Eligibility::alreadyPresented, Eligibility::eligible}},
        {"not autoModal: never the candidate, reads superseded",
         {make("m", 300, NotificationActionReference{{}, {}, url("https://cdn.example.com/p.zip")}, false),
          deeplink("d", 100)},
         "d",
         {Eligibility::supersededByNewer, Eligibility::eligible}},
        {"web link and no action are not auto-presentable, even when newer",
         {webLink("w", 300), make("none", 400, std::nullopt), deeplink("d", 100)},
         "d",
         {Eligibility::actionIsNotAutoPresentable, Eligibility::actionIsNotAutoPresentable, Eligibility::eligible}},
        {"an action with neither link nor modal is not auto-presentable",
         {make("empty", 300, NotificationActionReference{{}, {}, {}})},
         std::nullopt,
         {Eligibility::actionIsNotAutoPresentable}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The result points into `c.list`, so the list must stay alive while it is used; null
        // means there is no candidate.
        const Notification* found = Coordinator::candidate(c.list);
        EXPECT_EQ(found ? std::optional(found->id) : std::nullopt, c.candidate);
        std::vector<Eligibility> actual;
        // Eligibility is judged for each notification against the whole list, and more than one
        // can be eligible: in the full tie both entries with id "d" at 100 are, while `candidate`
        // settles on one.
        for (const Notification& n : c.list) {
            actual.push_back(Coordinator::eligibility(n, c.list));
        }
        EXPECT_EQ(actual, c.eligibility);
    }
}

TEST_F(AutoModalTest, FullTieKeepsTheEarlierNotification) {
    const List list{deeplink("d", 100), modal("d", 100)};
    // Both entries have the id "d", so comparing ids, as the table above does, could not tell them
    // apart. The address shows that the first one was kept.
    EXPECT_EQ(Coordinator::candidate(list), &list[0]);
}

TEST_F(AutoModalTest, TheWindowIsClampedAndDefaultsToTenSeconds) {
    struct Case {
        double requested;
        double window;
    };
    // Finite requests are held between 1 and 60 seconds: 0.2 becomes 1, 90 becomes 60 and 7.5
    // passes unchanged. Infinity of either sign and NaN are not pulled to the nearer limit but
    // replaced by 10.
    const Case cases[] = {{0.2, 1},
                          {90, 60},
                          {std::numeric_limits<double>::infinity(), 10},
                          {std::numeric_limits<double>::quiet_NaN(), 10},
                          {-std::numeric_limits<double>::infinity(), 10},
                          {7.5, 7.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        // A new scheduler for each case starts the clock at zero. The log is replaced through the
        // fixture's member because `lines()` reads from there.
        const auto scheduler = std::make_shared<TestScheduler>();
        log_ = std::make_shared<RecordingLogKit>();
        auto coordinator = std::make_shared<Coordinator>([] { return true; }, [&c] { return c.requested; },
                                                         [] { return false; }, [](const std::string&) {},
                                                         Platform::Publishers::AnyScheduler(scheduler), log_);
        // The payload stays at loading throughout, so the end of the window is the one outcome
        // left to observe.
        const CurrentValueSubject<List> lists(List{modal("m", 100)});
        ASSERT_TRUE(coordinator->attempt(lists.eraseToAnyPublisher()));
        // Stops one millisecond short, where the log must still be empty, and then takes the last
        // step. For the request of 90 that means silence at 59.999 s and the line at 60 s.
        scheduler->advance(Duration::seconds(c.window) - Duration::milliseconds(1));
        EXPECT_TRUE(lines().empty());
        scheduler->advance(Duration::milliseconds(1));
        EXPECT_EQ(lines(), std::vector<std::string>{nothingReady});
    }
}

/// One run of an attempt: the lists and statuses sent at their times, then time advanced to `until`.
struct Scenario {
    const char* name;
    // Runs before the initial list is built and the attempt begins, so whatever it sets is in
    // force from the start.
    std::function<void(AutoModalTest&)> setUp = [](AutoModalTest&) {};
    // A function rather than a finished list, because building a notification needs the fixture's
    // files and subjects.
    std::function<List(AutoModalTest&)> initial;
    /// At each time (in seconds), what the test sends.
    std::vector<std::pair<double, std::function<void(AutoModalTest&, CurrentValueSubject<List>&)>>> steps = {};
    // Chosen well past the last expected event and the 5 s window, so that an unwanted second
    // opening or line would have time to appear.
    double until;
    std::vector<std::string> lines;
    Events events;
};

class AutoModalScenarioTest : public AutoModalTest {
protected:
    // Step times count from the start of the run and are listed in ascending order. The clock is
    // moved before the step acts, so work already due by then has run when the new list or status
    // arrives.
    void run(const Scenario& s) {
        SCOPED_TRACE(s.name);
        s.setUp(*this);
        // The subject holds its current value, so the attempt gets the initial list on subscribing
        // without a separate send.
        CurrentValueSubject<List> lists(s.initial(*this));
        ASSERT_TRUE(coordinator_->attempt(lists.eraseToAnyPublisher()));
        for (const auto& [time, act] : s.steps) {
            advanceTo(time);
            act(*this, lists);
        }
        advanceTo(s.until);
        EXPECT_EQ(lines(), s.lines);
        EXPECT_EQ(events_, s.events);
    }
};

TEST_F(AutoModalScenarioTest, ReadyCandidateOpensHalfASecondLater) {
    // The `modal` call in the set-up is there to create the subject for "m"; the second call
    // reuses it, so the status is already ready when the attempt subscribes. The half second
    // before opening applies even then, hence @500ms.
    run({.name = "modal ready when the attempt starts",
         .setUp =
             [](AutoModalTest& t) {
                 t.modal("m", 100);
                 t.status("m", readyStatus());
             },
         .initial = [](AutoModalTest& t) { return List{t.modal("m", 100)}; },
         .until = 10,
         .lines = {},
         .events = {"modal m auto @500ms", "recorded m @500ms"}});
}

TEST_F(AutoModalScenarioTest, ModalBecomingReadyOpensWithinTheWindow) {
    // Idle does not end the wait. Ready at 2 s plus the half second gives 2500 ms, and recording
    // follows at the same instant because the presenter reports the modal shown at once.
    run({.name = "ready at 2 s",
         .initial = [](AutoModalTest& t) { return List{t.modal("m", 100)}; },
         .steps = {{1, [](AutoModalTest& t, auto&) { t.status("m", NotificationModalStatus::idle()); }},
                   {2, [](AutoModalTest& t, auto&) { t.status("m", readyStatus()); }}},
         .until = 10,
         .lines = {},
         .events = {"modal m auto @2500ms", "recorded m @2500ms"}});
}

TEST_F(AutoModalScenarioTest, LoadingBeyondTheWindowOpensNothing) {
    // The fixture's window is 5 s, so ready at 6 s arrives after the attempt has ended, and
    // nothing opens although the run goes on to 20 s.
    run({.name = "loading for 5 s, ready at 6 s",
         .initial = [](AutoModalTest& t) { return List{t.modal("m", 100)}; },
         .steps = {{6, [](AutoModalTest& t, auto&) { t.status("m", readyStatus()); }}},
         .until = 20,
         .lines = {nothingReady},
         .events = {}});
}

TEST_F(AutoModalScenarioTest, FailedContentIsUnavailable) {
    // Failure is final for the attempt: ready at 2 s lies well inside the 5 s window and still
    // changes nothing. The one line also shows that the window does not add its own message
    // afterwards.
    run({.name = "failed at 1 s",
         .initial = [](AutoModalTest& t) { return List{t.modal("m", 100)}; },
         .steps = {{1, [](AutoModalTest& t, auto&) { t.status("m", NotificationModalStatus::failed()); }},
                   {2, [](AutoModalTest& t, auto&) { t.status("m", readyStatus()); }}},
         .until = 20,
         .lines = {unavailable},
         .events = {}});
}

TEST_F(AutoModalScenarioTest, ModalWithoutPipelineIsUnavailableAtOnce) {
    // With no status publisher there is nothing to wait for. The warning names the notification,
    // and after that the candidate is treated like one whose content failed.
    run({.name = "no pipeline",
         .initial = [](AutoModalTest& t) { return List{t.modal("m", 100, false)}; },
         .until = 20,
         .lines = {"W Auto-modal: 'm' has no modal pipeline", unavailable},
         .events = {}});
}

TEST_F(AutoModalScenarioTest, OverrideFolderOpensWithoutWaiting) {
    // The payload stays at loading for the whole run, so the opening at 500 ms shows that the
    // status is not waited for while the override is in force.
    run({.name = "override in force, payload loading",
         .setUp = [](AutoModalTest& t) { t.override_ = true; },
         .initial = [](AutoModalTest& t) { return List{t.modal("m", 100)}; },
         .until = 20,
         .lines = {},
         .events = {"modal m auto @500ms", "recorded m @500ms"}});
}

TEST_F(AutoModalScenarioTest, LaterListWithACandidateIsFollowed) {
    // A list without a candidate does not end the attempt. "d" arrives at 3 s and opens at 3.5 s,
    // although its timestamp of 50 is older than the web link's 100. The same list sent again at 4
    // s neither opens "d" a second time nor repeats the warning about "w".
    run({.name = "no candidate first, a deeplink at 3 s",
         .initial = [](AutoModalTest& t) { return List{t.webLink("w", 100)}; },
         .steps = {{3,
                    [](AutoModalTest& t, CurrentValueSubject<List>& lists) {
                        lists.send(List{t.webLink("w", 100), t.deeplink("d", 50)});
                    }},
                   {4,
                    [](AutoModalTest& t, CurrentValueSubject<List>& lists) {
                        lists.send(List{t.webLink("w", 100), t.deeplink("d", 50)});
                    }}},
         .until = 20,
         .lines = {ignoring("w")},
         .events = {"open sparrowick://d @3500ms", "recorded d @3500ms"}});
}

TEST_F(AutoModalScenarioTest, NewerListReplacesTheCandidateBeingWaitedFor) {
    // From 1 s on "m2" at 200 supersedes "m1" at 100, so the earlier ready status of "m1" at 2 s
    // must open nothing. "m2" becomes ready at 3 s, within the 5 s window, and opens at 3.5 s.
    run({.name = "m1 loading, m2 arrives at 1 s, m1 ready at 2 s, m2 ready at 3 s",
         .initial = [](AutoModalTest& t) { return List{t.modal("m1", 100)}; },
         .steps = {{1,
                    [](AutoModalTest& t, CurrentValueSubject<List>& lists) {
                        lists.send(List{t.modal("m1", 100), t.modal("m2", 200)});
                    }},
                   {2, [](AutoModalTest& t, auto&) { t.status("m1", readyStatus()); }},
                   {3, [](AutoModalTest& t, auto&) { t.status("m2", readyStatus()); }}},
         .until = 20,
         .lines = {},
         .events = {"modal m2 auto @3500ms", "recorded m2 @3500ms"}});
}

TEST_F(AutoModalScenarioTest, BadMomentSkipsAndUsesUpTheAttempt) {
    run({.name = "canPresent false",
         .setUp = [](AutoModalTest& t) { t.canPresent_ = false; },
         .initial = [](AutoModalTest& t) { return List{t.deeplink("d", 100)}; },
         .until = 20,
         .lines = {"I Auto-modal: 'd' skipped, this is not a good moment"},
         .events = {}});
    // The skip has used up the launch's attempt, so another call is refused even though nothing
    // was presented.
    EXPECT_FALSE(coordinator_->attempt(CurrentValueSubject<List>(List{deeplink("d", 100)}).eraseToAnyPublisher()));
}

TEST_F(AutoModalScenarioTest, FailingDeeplinkIsNotRecorded) {
    // The opener logs before it answers false, hence the one event. The missing "recorded d" is
    // the point: an id is recorded only after the opening has succeeded, and the coordinator adds
    // its own warning to the error line.
    run({.name = "perform fails",
         .setUp = [](AutoModalTest& t) { t.opener_->answer = false; },
         .initial = [](AutoModalTest& t) { return List{t.deeplink("d", 100)}; },
         .until = 20,
         .lines = {"E Failed to open deeplink or url", "W Auto-modal: 'd' could not be opened"},
         .events = {"open sparrowick://d @500ms"}});
}

TEST_F(AutoModalScenarioTest, ModalShownTwiceRecordsOnce) {
    // `onShown` fires twice inside `present`, yet the id is recorded once. The older deeplink
    // could have opened at once, but it does not step in while the newer modal is still loading.
    run({.name = "onShown twice",
         .setUp = [](AutoModalTest& t) { t.presenter_->shownReports = 2; },
         .initial =
             [](AutoModalTest& t) {
                 return List{t.deeplink("old", 50), t.modal("m", 100)};
             },
         .steps = {{1, [](AutoModalTest& t, auto&) { t.status("m", readyStatus()); }}},
         .until = 20,
         .lines = {},
         .events = {"modal m auto @1500ms", "recorded m @1500ms"}});
}

TEST_F(AutoModalScenarioTest, IgnoredNotificationIsWarnedOncePerAttempt) {
    // Sends the same three ids each time. "w" was reported with the first list and "x" is reported
    // with the second, neither of them again later; "quiet" is not marked autoModal, so its web
    // link brings no warning.
    auto resend = [](AutoModalTest& t, CurrentValueSubject<List>& lists) {
        lists.send(List{t.webLink("w", 100), t.make("x", 100, std::nullopt), t.webLink("quiet", 100, false)});
    };
    run({.name = "four lists",
         .initial = [](AutoModalTest& t) { return List{t.webLink("w", 100)}; },
         .steps = {{1, resend}, {2, resend}, {3, resend}},
         .until = 20,
         .lines = {ignoring("w"), ignoring("x"), nothingReady},
         .events = {}});
}

TEST_F(AutoModalTest, SecondAttemptIsRefusedUntilReset) {
    const CurrentValueSubject<List> lists(List{modal("m", 100)});
    EXPECT_FALSE(coordinator_->hasRunThisLaunch());
    EXPECT_TRUE(coordinator_->attempt(lists.eraseToAnyPublisher()));
    EXPECT_TRUE(coordinator_->hasRunThisLaunch());
    EXPECT_FALSE(coordinator_->attempt(lists.eraseToAnyPublisher()));
    // The refused call adds no subscription; the single one belongs to the attempt already
    // running.
    EXPECT_EQ(lists.subscriberCount(), 1U);

    // The reset cancels the wait: its window never ends in a line.
    coordinator_->reset();
    EXPECT_FALSE(coordinator_->hasRunThisLaunch());
    advanceTo(30);
    EXPECT_EQ(lists.subscriberCount(), 0U);
    EXPECT_TRUE(lines().empty());

    // The new attempt starts at 30 s with a window of its own, so ready at 31 s is in time and
    // opens at 31.5 s.
    EXPECT_TRUE(coordinator_->attempt(lists.eraseToAnyPublisher()));
    advanceTo(31);
    status("m", readyStatus());
    advanceTo(40);
    EXPECT_EQ(events_, (Events{"modal m auto @31500ms", "recorded m @31500ms"}));
    // Finished: the subscription is gone, the attempt stays used up.
    EXPECT_EQ(lists.subscriberCount(), 0U);
    EXPECT_TRUE(coordinator_->hasRunThisLaunch());
}

TEST_F(AutoModalTest, IgnoringTheGateAfterResetOpensAtABadMoment) {
    canPresent_ = false;
    // The timestamps are equal and "w" is the greater id, but a web link cannot be the candidate,
    // so "d" is chosen.
    const CurrentValueSubject<List> lists(List{webLink("w", 100), deeplink("d", 100)});
    coordinator_->attempt(lists.eraseToAnyPublisher());
    advanceTo(5);
    EXPECT_TRUE(events_.empty());

    coordinator_->reset();
    ASSERT_TRUE(coordinator_->attempt(lists.eraseToAnyPublisher()));
    // Set after `attempt` has returned and still effective, because the gate is consulted later
    // than that call. It has to come after `reset`, which switches it off again, as the end of
    // this test checks.
    coordinator_->setIgnoresGate(true);
    advanceTo(10);
    EXPECT_EQ(events_, (Events{"open sparrowick://d @5500ms", "recorded d @5500ms"}));
    // The reset let the ignored notification be reported again.
    EXPECT_EQ(lines(), (std::vector<std::string>{ignoring("w"), "I Auto-modal: 'd' skipped, this is not a good moment",
                                                 ignoring("w")}));
    coordinator_->reset();
    EXPECT_FALSE(coordinator_->ignoresGate());
}

TEST_F(AutoModalTest, ScheduledPresentationSurvivesReset) {
    const CurrentValueSubject<List> lists(List{deeplink("d", 100)});
    coordinator_->attempt(lists.eraseToAnyPublisher());
    // By 0.1 s the deeplink has been chosen and its opening is due at 0.5 s. A reset ends the
    // waiting for lists and payloads but does not withdraw this last step, so both events still
    // appear on time.
    advanceTo(0.1);
    coordinator_->reset();
    advanceTo(1);
    EXPECT_EQ(events_, (Events{"open sparrowick://d @500ms", "recorded d @500ms"}));
}

TEST_F(AutoModalTest, ReleasedCoordinatorLeavesItsWorkHarmless) {
    // Released while waiting for the payload, and while the presentation is scheduled (ready at 1 s, due at 1.5 s).
    for (const bool scheduled : {false, true}) {
        SCOPED_TRACE(scheduled ? "presentation scheduled" : "waiting");
        // Each round has its own scheduler and coordinator, while the log and the events are
        // shared: both must stay empty across the two rounds.
        const auto scheduler = std::make_shared<TestScheduler>();
        auto coordinator =
            std::make_shared<Coordinator>([] { return true; }, [] { return 5.0; }, [] { return false; },
                                          [this](const std::string& id) { events_.push_back("recorded " + id); },
                                          Platform::Publishers::AnyScheduler(scheduler), log_);
        const CurrentValueSubject<List> lists(List{modal("m", 100)});
        // The subject for "m" is kept between rounds and was left at ready by the first, so it is
        // set back to loading. This must follow the building of the list, which creates the
        // subject in the first round.
        status("m", NotificationModalStatus::loading());
        coordinator->attempt(lists.eraseToAnyPublisher());
        scheduler->advance(Duration::milliseconds(500));
        if (scheduled) {
            // The status turns ready at 1 s and another 0.2 s pass, so at the release the
            // presentation due at 1.5 s is still pending.
            scheduler->advance(Duration::milliseconds(500));
            status("m", readyStatus());
            scheduler->advance(Duration::milliseconds(200));
        }
        // Gives up the shared pointer and is not the coordinator's own `reset`. If a subscription
        // or a scheduled closure kept the object alive, the list, the ready status and the 30 s
        // that follow would lead to an event.
        coordinator.reset();
        lists.send(List{modal("m", 100)});
        status("m", readyStatus());
        scheduler->advance(Duration::seconds(std::int64_t{30}));
        EXPECT_TRUE(events_.empty());
    }
    EXPECT_TRUE(lines().empty());
}

TEST_F(AutoModalTest, ModalShownAfterTheCoordinatorIsGoneRecordsNothing) {
    // Holds back the shown report, so that the modal can be presented while the coordinator exists
    // and reported after it is gone.
    presenter_->shownReports = 0;
    const CurrentValueSubject<List> lists(List{modal("m", 100)});
    status("m", readyStatus());
    coordinator_->attempt(lists.eraseToAnyPublisher());
    advanceTo(1);
    ASSERT_EQ(events_, (Events{"modal m auto @500ms"}));
    coordinator_.reset();
    // The presenter's copy of the events outlives the coordinator, so this callback must cope with
    // its absence: no "recorded m" is added and the count stays at one.
    presenter_->lastEvents.onShown();
    EXPECT_EQ(events_.size(), 1U);
}

} // namespace
} // namespace NoticeBoardUI
