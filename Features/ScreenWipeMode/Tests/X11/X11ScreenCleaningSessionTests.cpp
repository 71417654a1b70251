// Runs under a virtual X server (scripts/with-xvfb.sh); see CMakeLists.txt. XTest sends the synthetic keys.
#include <ScreenWipeMode/Common/Sources/Analytics/ScreenCleaningAnalyticsTracker.hpp>
#include <ScreenWipeMode/Common/Sources/Builder/ScreenWipeModeBuilder.hpp>
#include <ScreenWipeMode/Common/Sources/Input/InputSuppressor.hpp>
#include <ScreenWipeMode/Common/Sources/Overlay/NoModuleAvailability.hpp>
#include <ScreenWipeMode/Common/Sources/Overlay/Widgets/ActivationPolicyHost.hpp>
#include <ScreenWipeMode/Common/Sources/Overlay/Widgets/OverlayCoverFactory.hpp>
#include <ScreenWipeMode/Common/Sources/Overlay/Widgets/ScreenCleaningOverlayWindow.hpp>
#include <ScreenWipeMode/Common/Sources/Overlay/Widgets/X11ScreenListing.hpp>
#include <ScreenWipeMode/Common/Sources/Presenter/ScreenCleaningOverlayPresenter.hpp>
#include <ScreenWipeMode/Common/Sources/Presenter/SessionCountdown.hpp>
#include <ScreenWipeMode/Common/Sources/Session/ScreenCleaningSession.hpp>
#include <ScreenWipeMode/Common/Sources/Sweep/SweepAnimator.hpp>
#include <ScreenWipeMode/Common/Sources/Sweep/Widgets/SweepScreenFrameLookup.hpp>
#include <ScreenWipeMode/Common/Sources/Sweep/Widgets/SweepWindowSurface.hpp>
#include <ScreenWipeMode/Common/Sources/Widgets/Host/HeldExitKeysOnTheKeyboard.hpp>
#include <ScreenWipeMode/Common/Sources/Widgets/Host/InputSuppressionHost.hpp>
#include <ScreenWipeMode/Common/Sources/Widgets/Host/X11InputEventMonitor.hpp>

#include <Platform/Analytics/Testing/StubAnalyticsProvider.hpp>

#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Publishers/DispatchQueueScheduler.hpp>
#include <Platform/Publishers/TestScheduler.hpp>
#include <Platform/Views/Widgets/QtMainExecutor.hpp>
#include <Platform/Views/Widgets/Testing/LeakCheck.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <X11/Xlib.h>
#include <X11/keysym.h>

// After the toolkit's and the test framework's headers: it brings Xlib, whose macros would rewrite their names.
#include <ScreenWipeMode/Tests/X11/SyntheticKeys.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace ScreenWipeMode;
using State = ScreenCleaningSessionState;

/// The production covers, with each one kept in view for the test until the presenter lets it go.
class KeepingCoverFactory final : public CoverWindowFactory {
public:
    std::vector<OverlayCover*> made;

    std::unique_ptr<CoverWindow> makeCover(const CoverViewState& state) override {
        auto cover = std::make_unique<OverlayCover>(state);
        made.push_back(cover.get());
        return cover;
    }
};

/// The server's top-level windows from the bottom of the stack to the top, and whether each is mapped.
struct Stack {
    std::vector<Window> windows;
    std::vector<bool> viewable;

    static Stack read(Display* display) {
        Stack stack;
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        XSync(display, False);
        if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0) {
            for (unsigned int i = 0; i < count; ++i) {
                XWindowAttributes attributes;
                XGetWindowAttributes(display, children[i], &attributes);
                stack.windows.push_back(children[i]);
                stack.viewable.push_back(attributes.map_state == IsViewable);
            }
            XFree(children);
        }
        return stack;
    }
    [[nodiscard]] long indexOf(Window window) const {
        const auto found = std::find(windows.begin(), windows.end(), window);
        return found == windows.end() ? -1 : found - windows.begin();
    }
    [[nodiscard]] long mappedCount() const { return std::count(viewable.begin(), viewable.end(), true); }
};

bool anyWindowShown() {
    const auto windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](QWidget* window) { return window->isVisible(); });
}

/// The production parts on the main queue, wired as the builder wires them, around a countdown, covers and a sweep
/// surface of the test's choosing.
struct WiredSession {
    std::shared_ptr<ScreenCleaningOverlayPresenter> presenter;
    std::shared_ptr<InputSuppressor> suppressor;
    std::shared_ptr<ScreenCleaningSession> session;
};

WiredSession wireSession(const std::shared_ptr<SessionCountdown>& countdown,
                         std::shared_ptr<CoverWindowFactory> covers, std::shared_ptr<SweepWindowSurface> surface) {
    const auto scheduler = Platform::Publishers::DispatchQueueScheduler::main();
    auto& center = Platform::Publishers::NotificationCenter::defaultCenter();
    const auto screens = std::make_shared<X11ScreenListing>();
    const auto host = std::make_shared<InputSuppressionHost>();
    const auto suppressor = InputSuppressor::make(host, std::make_shared<HeldExitKeysOnTheKeyboard>(),
                                                  std::make_shared<X11InputEventMonitor>(), center, scheduler);
    const auto presenter = ScreenCleaningOverlayPresenter::make({
        .messageProvider = {std::make_shared<NoModuleAvailability>(),
                            ScreenCleaningOverlayMessageProvider::randomDraw()},
        .secondsRemaining = countdown->secondsRemaining(),
        .heldExitKeys = suppressor->heldExitKeys(),
        .host = host,
        .policyHost = std::make_shared<ActivationPolicyHost>(),
        .notificationCenter = &center,
        .scheduler = scheduler,
        .screens = screens,
        .covers = std::move(covers),
        .log = std::nullopt,
    });
    const auto animator = SweepAnimator::make({
        .spec = SweepAnimationSpec::defaultValue(),
        .surface = std::move(surface),
        .screenFrame = sweepScreenFrameLookup(screens),
        .scheduler = scheduler,
        .onSweepFinished =
            [weak = std::weak_ptr<ScreenCleaningOverlayPresenter>(presenter)] {
                if (const auto presenter = weak.lock()) {
                    presenter->finishIntro();
                }
            },
        .log = std::nullopt,
    });
    return {presenter, suppressor,
            ScreenCleaningSession::make({
                .overlayPresenter = presenter,
                .inputSuppressor = suppressor,
                .countdown = countdown,
                .sweepAnimator = animator,
                .scheduler = scheduler,
                .log = std::nullopt,
            })};
}

TEST(X11ScreenCleaningSession, CoversTheScreenSweepsAboveTheCoversCountsDownAndLeavesNoWindow) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        GTEST_SKIP() << "no X display: run through scripts/with-xvfb.sh";
    }
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(Stack::read(display).mappedCount(), 0);

    const auto covers = std::make_shared<KeepingCoverFactory>();
    const auto surface = std::make_shared<SweepWindowSurface>();
    const auto wired = wireSession(
        SessionCountdown::make(Platform::Publishers::DispatchQueueScheduler::main(), [] { return std::int64_t{3}; },
                               Platform::Publishers::CurrentValueSubject<std::int64_t>(120)),
        covers, surface);
    const auto& presenter = wired.presenter;
    const auto& suppressor = wired.suppressor;
    const auto& session = wired.session;
    std::vector<State> states;
    const auto subscription = session->state().sink([&](const State& state) { states.push_back(state); });

    session->start();
    ASSERT_TRUE(session->isRunning());
    ASSERT_EQ(covers->made.size(), 1u);
    OverlayCover* cover = covers->made.front();
    ASSERT_TRUE(QTest::qWaitFor([&] { return surface->window() != nullptr && surface->window()->isVisible(); }, 20000));
    EXPECT_TRUE(cover->isVisible());
    EXPECT_EQ(surface->window()->geometry(), cover->window().geometry());

    // Half a second after covering, the presenter brings the primary cover forward again; the sweep stays on top.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cover->collectionBehavior() == handedBackCollectionBehavior; }, 20000));
    const auto stack = Stack::read(display);
    const auto coverIndex = stack.indexOf(static_cast<Window>(cover->window().winId()));
    const auto sweepIndex = stack.indexOf(static_cast<Window>(surface->window()->winId()));
    ASSERT_GE(coverIndex, 0);
    EXPECT_GT(sweepIndex, coverIndex);
    EXPECT_TRUE(presenter->isIntroRunning());

    ASSERT_TRUE(QTest::qWaitFor([&] { return !session->isRunning(); }, 30000));
    EXPECT_EQ(states,
              (std::vector<State>{State::idle(), State::sweeping(), State::counting(3), State::counting(2),
                                  State::counting(1), State::finished(ScreenCleaningExitReason::countdownElapsed)}));
    EXPECT_FALSE(presenter->isCovering());
    EXPECT_FALSE(suppressor->isSuppressing());
    EXPECT_EQ(surface->window(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !anyWindowShown() && Stack::read(display).mappedCount() == 0; }, 20000));
    XCloseDisplay(display);
}

TEST(X11ScreenCleaningSession, TheBuildersToolEndsOnCtrlEscAndReportsTheRun) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        GTEST_SKIP() << "no X display: run through scripts/with-xvfb.sh";
    }
    Testing::SyntheticKeys keys;
    if (!keys.available()) {
        GTEST_SKIP() << "libXtst.so.6 is missing";
    }
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    auto provider = std::make_shared<Platform::Analytics::Testing::StubAnalyticsProvider>();
    int uses = 0;
    // The production parts come from the widget library this program links.
    const auto builder = ScreenWipeModeBuilder::make(
        std::make_shared<NoModuleAvailability>(), [] { return false; },
        [] { return ScreenWipeModeBuilder::defaultCountdownDuration; },
        std::make_shared<ScreenCleaningAnalyticsTracker>(provider, "screen-cleaning"),
        std::make_shared<ScreenCleaningEntryPointStore>(), [&] { ++uses; });
    builder->runTool();
    EXPECT_EQ(uses, 1);
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            const auto windows = QApplication::topLevelWidgets();
            return std::any_of(windows.begin(), windows.end(), [](QWidget* window) {
                return qobject_cast<ScreenCleaningOverlayWindow*>(window) != nullptr && window->isVisible();
            });
        },
        20000));

    keys.press(other, XK_Control_L);
    keys.press(other, XK_Escape);
    keys.release(other, XK_Escape);
    keys.release(other, XK_Control_L);
    ASSERT_TRUE(QTest::qWaitFor([&] { return provider->recorder->events().size() == 2; }, 20000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !anyWindowShown() && Stack::read(other).mappedCount() == 0; }, 20000));

    const auto events = provider->recorder->events();
    EXPECT_EQ(events[0].action, "Start Cleaning");
    EXPECT_EQ(events[1].action, "Complete Cleaning");
    EXPECT_EQ(events[1].label, "Completed");
    EXPECT_EQ(events[1].value, "1");
    const auto exitKind = std::find_if(events[1].info.begin(), events[1].info.end(),
                                       [](const auto& item) { return item.key == "cd105"; });
    ASSERT_NE(exitKind, events[1].info.end());
    EXPECT_EQ(exitKind->value, "UserExit");
    XCloseDisplay(other);
}

ScreenCleaningOverlayWindow* shownCover() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* cover = qobject_cast<ScreenCleaningOverlayWindow*>(window); cover != nullptr && cover->isVisible()) {
            return cover;
        }
    }
    return nullptr;
}

/// A session of the production widgets on the main queue, its countdown on a virtual clock.
struct VirtualCountdownSession {
    std::shared_ptr<Platform::Publishers::TestScheduler> clock =
        std::make_shared<Platform::Publishers::TestScheduler>();
    std::shared_ptr<ScreenCleaningSession> session;
    std::vector<State> states;
    Platform::Publishers::AnyCancellable subscription;

    VirtualCountdownSession() {
        session = wireSession(SessionCountdown::make(Platform::Publishers::AnyScheduler(clock),
                                                     [] { return ScreenWipeModeBuilder::defaultCountdownDuration; },
                                                     Platform::Publishers::CurrentValueSubject<std::int64_t>(
                                                         ScreenWipeModeBuilder::defaultCountdownDuration)),
                              std::make_shared<OverlayCoverFactory>(), std::make_shared<SweepWindowSurface>())
                      .session;
        subscription = session->state().sink([this](const State& state) { states.push_back(state); });
    }
    [[nodiscard]] bool counting() const { return !states.empty() && states.back().secondsRemaining().has_value(); }
};

// The ways a session ends that a user or a host takes, each leaving no window mapped and the keyboard free for
// every other client.
TEST(X11ScreenCleaningSession, EveryWayOfEndingLeavesNoWindowAndTheKeyboardFree) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        GTEST_SKIP() << "no X display: run through scripts/with-xvfb.sh";
    }
    Testing::SyntheticKeys keys;
    if (!keys.available()) {
        GTEST_SKIP() << "libXtst.so.6 is missing";
    }
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    const auto wayOut = [&] {
        keys.press(other, XK_Control_L);
        keys.press(other, XK_Escape);
        keys.release(other, XK_Escape);
        keys.release(other, XK_Control_L);
    };
    const auto covered = [] { return shownCover() != nullptr; };
    using Exit = ScreenCleaningExitReason;
    const struct Case {
        const char* name;
        std::function<void(VirtualCountdownSession&)> run;
        std::optional<State> last; // none: the session is gone without a word
    } cases[] = {
        {"the way out during the sweep",
         [&](VirtualCountdownSession&) {
             ASSERT_TRUE(QTest::qWaitFor(covered, 20000));
             wayOut();
         },
         State::finished(Exit::exitCombination)},
        {"the way out during the countdown",
         [&](VirtualCountdownSession& s) {
             ASSERT_TRUE(QTest::qWaitFor([&] { return s.counting(); }, 20000));
             wayOut();
         },
         State::finished(Exit::exitCombination)},
        {"a second start while running",
         [&](VirtualCountdownSession& s) {
             ASSERT_TRUE(QTest::qWaitFor(covered, 20000));
             s.session->start();
             EXPECT_EQ(s.states, (std::vector<State>{State::idle(), State::sweeping()}));
             s.session->end(Exit::foregroundLost);
         },
         State::finished(Exit::foregroundLost)},
        {"the host dropping the session mid-run",
         [&](VirtualCountdownSession& s) {
             ASSERT_TRUE(QTest::qWaitFor(covered, 20000));
             s.session.reset();
         },
         std::nullopt},
        {"a restart from inside finished",
         [&](VirtualCountdownSession& s) {
             ASSERT_TRUE(QTest::qWaitFor(covered, 20000));
             int finishes = 0;
             auto host = s.session->state().sink([&](const State& state) {
                 if (state.exitReason() && ++finishes == 1) {
                     s.session->start();
                 }
             });
             s.session->end(Exit::exitCombination);
             EXPECT_TRUE(s.session->isRunning());
             ASSERT_TRUE(QTest::qWaitFor(covered, 20000));
             s.session->end(Exit::foregroundLost);
         },
         State::finished(Exit::foregroundLost)},
        {"the full countdown on the virtual clock",
         [&](VirtualCountdownSession& s) {
             ASSERT_TRUE(QTest::qWaitFor([&] { return s.counting(); }, 20000));
             EXPECT_EQ(s.states.back(), State::counting(120));
             for (int second = 0; second < 120; ++second) {
                 s.clock->advance(Platform::Concurrency::Duration::seconds(1.0));
                 QCoreApplication::processEvents();
             }
             ASSERT_TRUE(QTest::qWaitFor([&] { return !s.session->isRunning(); }, 20000));
             EXPECT_NE(std::find(s.states.begin(), s.states.end(), State::counting(1)), s.states.end());
         },
         State::finished(Exit::countdownElapsed)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualCountdownSession s;
        s.session->start();
        ASSERT_TRUE(s.session->isRunning());
        c.run(s);
        if (c.last) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !s.session->isRunning(); }, 20000));
            EXPECT_EQ(s.states.back(), *c.last);
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return !anyWindowShown() && Stack::read(other).mappedCount() == 0; }, 20000));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const bool free = XGrabKeyboard(other, DefaultRootWindow(other), False, GrabModeAsync, GrabModeAsync,
                                                CurrentTime) == GrabSuccess;
                XUngrabKeyboard(other, CurrentTime);
                XSync(other, False);
                return free;
            },
            20000));
    }
    XCloseDisplay(other);
}

// Once the application lost the focus it has no active window: the session takes the foreground back through the
// primary cover, which the builder's parts hand to the host.
TEST(X11ScreenCleaningSession, AForegroundLossGivesTheFocusBackToThePrimaryCover) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        GTEST_SKIP() << "no X display: run through scripts/with-xvfb.sh";
    }
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    const Window window = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 100, 100, 0, 0, 0);
    XMapWindow(other, window);
    XSync(other, False);
    const auto builder = ScreenWipeModeBuilder::make(
        std::make_shared<NoModuleAvailability>(), [] { return false; },
        [] { return ScreenWipeModeBuilder::defaultCountdownDuration; }, nullptr, nullptr, nullptr);
    const auto session = builder->makeSession();
    session->start();
    ASSERT_TRUE(QTest::qWaitFor([] { return shownCover() != nullptr && shownCover()->isActiveWindow(); }, 20000));
    const auto coverWindow = static_cast<Window>(shownCover()->winId());

    XSetInputFocus(other, window, RevertToParent, CurrentTime);
    XSync(other, False);
    const auto focused = [&] {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(other, &focus, &revert);
        return focus;
    };
    // This program's loop has not run since: only the other client's window can have the focus yet.
    ASSERT_EQ(focused(), window);
    EXPECT_TRUE(QTest::qWaitFor([&] { return focused() == coverWindow && shownCover() != nullptr; }, 20000));

    session->end(ScreenCleaningExitReason::exitCombination);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !anyWindowShown() && Stack::read(other).mappedCount() == 1; }, 20000));
    XDestroyWindow(other, window);
    XCloseDisplay(other);
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    Platform::Concurrency::MainActor::setExecutor(std::make_shared<Platform::Views::QtMainExecutor>(application));
    const int status = RUN_ALL_TESTS();
    Platform::Views::checkForLeaksWhileTheToolkitRuns();
    return status;
}
