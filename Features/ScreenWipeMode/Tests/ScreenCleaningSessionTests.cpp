#include <ScreenWipeMode/Common/Sources/Presenter/SessionCountdown.hpp>
#include <ScreenWipeMode/Common/Sources/Session/ScreenCleaningSession.hpp>
#include <ScreenWipeMode/Testing/SessionFakes.hpp>

#include <Platform/LogKit/Testing/RecordingLogKit.hpp>
#include <Platform/Publishers/TestScheduler.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ScreenWipeMode;
using namespace std::chrono_literals;
using Platform::Publishers::TestScheduler;
using testing::ElementsAre;
using Testing::FakeCountdown;
using Testing::FakeInputSuppressor;
using Testing::FakeOverlayPresenter;
using Testing::FakeSweepAnimator;
using testing::IsEmpty;
using DisplayList = std::vector<ScreenCleaningDisplay>;
using SessionState = ScreenCleaningSessionState;
using ExitReason = ScreenCleaningExitReason;

/// A session over the fakes on virtual time. Every state it publishes lands in the shared journal as
/// "state <description>", after the calls that came before it.
struct SessionFixture {
    Testing::CallJournal journal = Testing::makeJournal();
    std::shared_ptr<TestScheduler> scheduler = std::make_shared<TestScheduler>();
    std::shared_ptr<Platform::LogKit::Testing::RecordingLogKit> logKit =
        std::make_shared<Platform::LogKit::Testing::RecordingLogKit>();
    std::shared_ptr<FakeInputSuppressor> suppressor = std::make_shared<FakeInputSuppressor>(journal);
    std::shared_ptr<FakeOverlayPresenter> presenter = std::make_shared<FakeOverlayPresenter>(journal);
    std::shared_ptr<FakeSweepAnimator> animator = std::make_shared<FakeSweepAnimator>(journal);
    std::shared_ptr<FakeCountdown> fakeCountdown = std::make_shared<FakeCountdown>(journal);
    std::shared_ptr<ScreenCleaningSession> session;
    std::vector<SessionState> states;
    Platform::Publishers::AnyCancellable subscription;

    using MakeCountdown = std::function<std::shared_ptr<SessionCountdownType>(std::shared_ptr<TestScheduler>)>;

    /// With the fake countdown unless `makeCountdown` makes another on the fixture's scheduler.
    explicit SessionFixture(const MakeCountdown& makeCountdown = {}) {
        session = ScreenCleaningSession::make({
            .overlayPresenter = presenter,
            .inputSuppressor = suppressor,
            .countdown = makeCountdown ? makeCountdown(scheduler) : fakeCountdown,
            .sweepAnimator = animator,
            .scheduler = scheduler,
            .log = Platform::LogKit::LogCategory("ScreenWipeMode", logKit),
        });
        subscription = session->state().sink([this](const SessionState& state) {
            states.push_back(state);
            journal->push_back("state " + state.description());
        });
    }
    ~SessionFixture() { scheduler->advance(); }
    SessionFixture(const SessionFixture&) = delete;
    SessionFixture& operator=(const SessionFixture&) = delete;

    /// Starts and lets the presenter's first, empty list through.
    void start() {
        session->start();
        scheduler->advance();
    }
    void showDisplays(DisplayList displays) {
        presenter->displaysSubject.send(std::move(displays));
        scheduler->advance();
    }
    /// Starts, covers one display and finishes the sweep on it.
    void startCounting() {
        start();
        showDisplays({{"1", true}});
        ASSERT_TRUE(animator->completeSweep());
        scheduler->advance();
    }
    [[nodiscard]] std::vector<std::string> logged() const {
        std::vector<std::string> messages;
        for (const auto& line : logKit->lines()) {
            messages.push_back(line.message);
        }
        return messages;
    }
    [[nodiscard]] std::vector<std::string> journalSince(std::size_t mark) const {
        return {journal->begin() + static_cast<std::ptrdiff_t>(mark), journal->end()};
    }
};

TEST(ScreenCleaningSession, ARunSweepsTheFirstListCountsDownAndTearsDownBeforeItPublishesTheEnd) {
    SessionFixture f;
    f.start();
    // The presenter's first, empty list changes nothing.
    EXPECT_THAT(*f.journal, ElementsAre("state idle", "suppress", "state sweeping", "present"));
    EXPECT_TRUE(f.session->isRunning());

    f.showDisplays({{"7", false}, {"9", true}});
    EXPECT_EQ(f.journal->back(), "sweep 9");
    f.showDisplays({{"7", false}});
    f.showDisplays({{"7", false}, {"9", true}, {"11", false}});
    EXPECT_EQ(f.animator->swept.size(), 1u);
    EXPECT_EQ(f.states.back(), SessionState::sweeping());

    const auto mark = f.journal->size();
    ASSERT_TRUE(f.animator->completeSweep());
    f.scheduler->advance();
    for (const std::int64_t seconds : {119, 2, 1, 0}) {
        f.fakeCountdown->seconds.send(seconds);
        f.scheduler->advance();
    }
    EXPECT_THAT(f.journalSince(mark),
                ElementsAre("countdown start", "state counting(120)", "state counting(119)", "state counting(2)",
                            "state counting(1)", "animator cancel", "dismiss", "countdown stop", "restore",
                            "state finished(countdownElapsed)"));
    EXPECT_FALSE(f.session->isRunning());

    // Nothing reaches a finished session.
    const auto finished = f.journal->size();
    f.fakeCountdown->seconds.send(5);
    f.showDisplays({});
    f.suppressor->loseForeground();
    f.session->end(ExitReason::foregroundLost);
    f.scheduler->advance();
    EXPECT_EQ(f.journal->size(), finished);
}

TEST(ScreenCleaningSession, SweepsOnTheFirstPrimaryDisplayElseOnTheFirst) {
    struct Case {
        DisplayList displays;
        std::string swept;
    };
    for (const auto& c : {Case{{{"1", false}, {"2", true}}, "2"}, Case{{{"5", false}, {"3", false}}, "5"},
                          Case{{{"4", true}, {"8", true}}, "4"}}) {
        SessionFixture f;
        f.start();
        f.showDisplays(c.displays);
        ASSERT_EQ(f.animator->swept.size(), 1u);
        EXPECT_EQ(f.animator->swept.front().id, c.swept);
    }
}

TEST(ScreenCleaningSession, TheRealCountdownOf120PublishesEverySecondDownToOneAndThenTheEnd) {
    SessionFixture f([](std::shared_ptr<TestScheduler> scheduler) {
        return SessionCountdown::make(
            std::move(scheduler), [] { return std::int64_t{120}; },
            Platform::Publishers::CurrentValueSubject<std::int64_t>(120));
    });
    f.startCounting();
    for (int second = 0; second < 120; ++second) {
        f.scheduler->advance(1s);
    }
    std::vector<SessionState> expected{SessionState::idle(), SessionState::sweeping()};
    for (std::int64_t seconds = 120; seconds >= 1; --seconds) {
        expected.push_back(SessionState::counting(seconds));
    }
    expected.push_back(SessionState::finished(ExitReason::countdownElapsed));
    EXPECT_EQ(f.states, expected);
}

TEST(ScreenCleaningSession, ACountdownOfZeroOrLessEndsAsSoonAsTheSweepIsOver) {
    for (const std::int64_t duration : {0, -5}) {
        SessionFixture f;
        f.fakeCountdown->duration = duration;
        f.startCounting();
        EXPECT_THAT(f.states, ElementsAre(SessionState::idle(), SessionState::sweeping(),
                                          SessionState::finished(ExitReason::countdownElapsed)))
            << duration;
    }
}

TEST(ScreenCleaningSession, ASecondStartWhileRunningIsLoggedAndChangesNothing) {
    SessionFixture f;
    f.start();
    const auto mark = f.journal->size();
    f.session->start();
    f.scheduler->advance();
    EXPECT_THAT(f.journalSince(mark), IsEmpty());
    EXPECT_THAT(f.logged(), ElementsAre("Start ignored, a session is already running"));
    EXPECT_EQ(f.logKit->lines().front().level, Platform::LogKit::LogLevel::debug);
    EXPECT_EQ(f.logKit->lines().front().category, "ScreenWipeMode");
}

TEST(ScreenCleaningSession, RefusedSuppressionPublishesNothingAndCoversNothing) {
    SessionFixture f;
    f.suppressor->grants = false;
    f.start();
    EXPECT_THAT(*f.journal, ElementsAre("state idle", "suppress"));
    EXPECT_THAT(f.logged(), ElementsAre("Input never took over, refusing to black out the screen"));
    EXPECT_FALSE(f.session->isRunning());
    f.session->end(ExitReason::exitCombination);
    f.scheduler->advance();
    EXPECT_THAT(*f.journal, ElementsAre("state idle", "suppress"));

    // After a finished run a refused start leaves `finished` standing.
    f.suppressor->grants = true;
    f.start();
    f.session->end(ExitReason::foregroundLost);
    f.suppressor->grants = false;
    f.start();
    EXPECT_EQ(f.states.back(), SessionState::finished(ExitReason::foregroundLost));
    EXPECT_EQ(f.journal->back(), "suppress");
}

TEST(ScreenCleaningSession, AnEmptyListEndsTheSessionOnlyOnceTheSweepHasStarted) {
    SessionFixture f;
    f.start();
    f.showDisplays({});
    EXPECT_TRUE(f.session->isRunning());
    f.showDisplays({{"1", true}});
    const auto mark = f.journal->size();
    f.showDisplays({});
    EXPECT_THAT(f.journalSince(mark), ElementsAre("animator cancel", "dismiss", "countdown stop", "restore",
                                                  "state finished(noDisplaysLeft)"));
    // The sweep's completion was dropped with the cancel: the countdown never starts.
    EXPECT_FALSE(f.animator->completeSweep());
}

TEST(ScreenCleaningSession, ThreeForegroundLossesAreReclaimedAndTheFourthEndsTheSession) {
    SessionFixture f;
    f.startCounting();
    const auto mark = f.journal->size();
    for (int loss = 0; loss < 3; ++loss) {
        f.suppressor->loseForeground();
        f.scheduler->advance();
    }
    EXPECT_THAT(f.journalSince(mark), ElementsAre("reclaim", "reclaim", "reclaim"));
    EXPECT_TRUE(f.session->isRunning());
    f.suppressor->loseForeground();
    f.scheduler->advance();
    EXPECT_EQ(f.states.back(), SessionState::finished(ExitReason::foregroundLost));

    // A new run counts its own losses.
    f.start();
    for (int loss = 0; loss < 3; ++loss) {
        f.suppressor->loseForeground();
        f.scheduler->advance();
    }
    EXPECT_TRUE(f.session->isRunning());
    EXPECT_EQ(f.states.back(), SessionState::sweeping());
}

TEST(ScreenCleaningSession, TheWayOutDuringTheSweepFinishesOneTurnLaterAndTheCountdownNeverStarts) {
    SessionFixture f;
    f.start();
    f.showDisplays({{"1", true}});
    f.suppressor->takeWayOut();
    EXPECT_TRUE(f.session->isRunning());
    const auto mark = f.journal->size();
    f.scheduler->advance();
    EXPECT_THAT(f.journalSince(mark), ElementsAre("animator cancel", "dismiss", "countdown stop", "restore",
                                                  "state finished(exitCombination)"));
    EXPECT_FALSE(f.animator->completeSweep());
    EXPECT_THAT(f.states, ElementsAre(SessionState::idle(), SessionState::sweeping(),
                                      SessionState::finished(ExitReason::exitCombination)));

    // A late way out is ignored.
    f.suppressor->takeWayOut();
    f.scheduler->advance();
    EXPECT_EQ(f.states.size(), 3u);
}

TEST(ScreenCleaningSession, EndFinishesARunningSessionForTheGivenReasonAndNothingElse) {
    SessionFixture f;
    f.session->end(ExitReason::foregroundLost);
    f.scheduler->advance();
    EXPECT_THAT(*f.journal, ElementsAre("state idle"));

    f.startCounting();
    const auto mark = f.journal->size();
    f.session->end(ExitReason::foregroundLost);
    EXPECT_THAT(f.journalSince(mark), ElementsAre("animator cancel", "dismiss", "countdown stop", "restore",
                                                  "state finished(foregroundLost)"));
}

TEST(ScreenCleaningSession, AFinishedSessionStartsAgainAndSweepsAgain) {
    SessionFixture f;
    f.startCounting();
    f.session->end(ExitReason::exitCombination);
    f.start();
    EXPECT_EQ(f.states.back(), SessionState::sweeping());
    f.showDisplays({{"3", true}});
    ASSERT_EQ(f.animator->swept.size(), 2u);
    EXPECT_EQ(f.animator->swept.back().id, "3");
    ASSERT_TRUE(f.animator->completeSweep());
    f.scheduler->advance();
    EXPECT_EQ(f.states.back(), SessionState::counting(120));
}

// What a host does when told the session finished, from inside that delivery: let go of the session and of every
// subscription to it, or start it again at once.
TEST(ScreenCleaningSession, AHostMayDropOrRestartTheSessionFromItsFinishedState) {
    for (const bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "restart" : "drop");
        SessionFixture f;
        f.startCounting();
        const std::weak_ptr<ScreenCleaningSession> weak = f.session;
        Platform::Publishers::AnyCancellable host;
        host = f.session->state().sink([&](const SessionState& state) {
            if (!state.exitReason()) {
                return;
            }
            if (restart) {
                f.session->start();
                return;
            }
            f.subscription.cancel();
            host.cancel();
            f.session.reset();
        });
        const auto mark = f.journal->size();
        f.session->end(ExitReason::exitCombination);
        f.scheduler->advance();
        if (restart) {
            EXPECT_THAT(f.journalSince(mark),
                        ElementsAre("animator cancel", "dismiss", "countdown stop", "restore",
                                    "state finished(exitCombination)", "suppress", "present", "state sweeping"));
            EXPECT_TRUE(f.session->isRunning());
        } else {
            EXPECT_THAT(f.journalSince(mark), ElementsAre("animator cancel", "dismiss", "countdown stop", "restore",
                                                          "state finished(exitCombination)"));
            EXPECT_TRUE(weak.expired());
        }
    }
}

TEST(ScreenCleaningSession, ASessionReleasedWhileRunningTearsDownWithoutPublishing) {
    SessionFixture f;
    f.startCounting();
    const auto mark = f.journal->size();
    f.session.reset();
    EXPECT_THAT(f.journalSince(mark), ElementsAre("animator cancel", "dismiss", "countdown stop", "restore"));

    // The way out and the losses of a released session reach nothing.
    f.suppressor->takeWayOut();
    f.suppressor->loseForeground();
    f.scheduler->advance();
    EXPECT_EQ(f.journal->size(), mark + 4);
}

TEST(ScreenCleaningSession, ExitReasonsAndStatesReadAsTheirCases) {
    std::vector<std::string> names;
    for (const auto reason : ScreenCleaningExitReasons::allCases) {
        names.emplace_back(ScreenCleaningExitReasons::caseName(reason));
    }
    EXPECT_THAT(names, ElementsAre("exitCombination", "countdownElapsed", "noDisplaysLeft", "foregroundLost"));
    EXPECT_EQ(SessionState::counting(42).secondsRemaining(), 42);
    EXPECT_EQ(SessionState::finished(ExitReason::noDisplaysLeft).exitReason(), ExitReason::noDisplaysLeft);
    EXPECT_FALSE(SessionState::sweeping().exitReason());
    EXPECT_NE(SessionState::counting(1), SessionState::counting(2));
}

} // namespace
