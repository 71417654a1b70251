// Runs under a virtual X server (scripts/with-xvfb.sh) or, for the refusal, on the offscreen platform; see
// CMakeLists.txt.
#include <ScreenWipeMode/Common/Sources/Input/InputSuppressor.hpp>
#include <ScreenWipeMode/Common/Sources/Widgets/Host/HeldExitKeysOnTheKeyboard.hpp>
#include <ScreenWipeMode/Common/Sources/Widgets/Host/InputSuppressionHost.hpp>
#include <ScreenWipeMode/Common/Sources/Widgets/Host/X11InputEventMonitor.hpp>

#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/LogKit/Testing/RecordingLogKit.hpp>
#include <Platform/Publishers/DispatchQueueScheduler.hpp>
#include <Platform/Views/Widgets/QtMainExecutor.hpp>
#include <Platform/Views/Widgets/Testing/LeakCheck.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

#include <X11/Xlib.h>
#include <X11/keysym.h>

// After the toolkit's and the test framework's headers: it brings Xlib, whose macros would rewrite their names.
#include <ScreenWipeMode/Tests/X11/SyntheticKeys.hpp>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ScreenWipeMode;
using Clock = std::chrono::steady_clock;
using Testing::SyntheticKeys;

/// Runs Qt's loop until `done()` holds or 20 s have passed.
bool waitFor(const std::function<bool()>& done) {
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (Clock::now() > deadline) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

/// The production monitor, with every event its handler saw noted down with the time it came.
class NotingMonitor final : public InputEventMonitoring {
public:
    struct Seen {
        InputEvent event;
        Clock::time_point at;
    };
    X11InputEventMonitor monitor;
    std::shared_ptr<std::vector<Seen>> seen = std::make_shared<std::vector<Seen>>();

    std::optional<Token> install(std::uint64_t mask, Handler handler) override {
        return monitor.install(mask, [seen = seen, handler = std::move(handler)](const InputEvent& event) {
            seen->push_back({event, Clock::now()});
            return handler(event);
        });
    }
    void remove(Token token) override { monitor.remove(token); }
    std::uint64_t currentModifierFlags() const override { return monitor.currentModifierFlags(); }

    [[nodiscard]] std::optional<Clock::time_point> firstKeyDown(std::uint16_t code, std::uint64_t flags = 0) const {
        for (const auto& [event, at] : *seen) {
            if (event.type == InputSuppressor::keyDownType && event.keyCode == code &&
                (event.modifierFlags & flags) == flags) {
                return at;
            }
        }
        return std::nullopt;
    }
};

bool hasKeyPress(Display* display, Window window) {
    XEvent event;
    bool found = false;
    while (XCheckWindowEvent(display, window, KeyPressMask, &event)) {
        found = true;
    }
    return found;
}

TEST(X11InputMonitor, GrabsInputAndTheWayOutEndsTheSession) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        GTEST_SKIP() << "no X display: run through scripts/with-xvfb.sh";
    }
    SyntheticKeys keys;
    if (!keys.available()) {
        GTEST_SKIP() << "libXtst.so.6 is missing";
    }
    // Another client of the same server, with a window that takes keys once the grab is gone.
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    const Window root = DefaultRootWindow(other);
    const Window window = XCreateSimpleWindow(other, root, 0, 0, 200, 200, 0, 0, 0);
    XSelectInput(other, window, KeyPressMask);
    XMapWindow(other, window);
    XSync(other, False);

    auto logKit = std::make_shared<Platform::LogKit::Testing::RecordingLogKit>();
    auto host = std::make_shared<InputSuppressionHost>();
    auto monitor = std::make_shared<NotingMonitor>();
    int resigned = 0;
    const auto observer = Platform::Publishers::NotificationCenter::defaultCenter().addObserver(
        std::string(applicationDidResignActiveNotification), nullptr, nullptr,
        [&](const Platform::Publishers::Notification&) { ++resigned; });
    QWidget cover;
    cover.resize(320, 200);
    cover.show();
    host->setPrimaryWindow(&cover);
    auto suppressor = InputSuppressor::make(host, std::make_shared<HeldExitKeysOnTheKeyboard>(), monitor,
                                            Platform::Publishers::NotificationCenter::defaultCenter(),
                                            Platform::Publishers::DispatchQueueScheduler::main(),
                                            Platform::LogKit::LogCategory("ScreenWipeMode", logKit));
    int ends = 0;
    std::optional<Clock::time_point> endedAt;
    ASSERT_TRUE(suppressor->suppress([&] {
        ++ends;
        endedAt = Clock::now();
    }));
    EXPECT_EQ(host->presentationOptions(), 490u);
    EXPECT_TRUE(waitFor([&] { return cover.isActiveWindow(); }));

    // No other client can take the keyboard or the pointer, and a key goes to this application alone.
    EXPECT_EQ(XGrabKeyboard(other, root, False, GrabModeAsync, GrabModeAsync, CurrentTime), AlreadyGrabbed);
    EXPECT_EQ(XGrabPointer(other, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime),
              AlreadyGrabbed);
    XSetInputFocus(other, window, RevertToParent, CurrentTime);
    XSync(other, False);
    keys.press(other, XK_a);
    keys.release(other, XK_a);
    const auto keyA =
        static_cast<std::uint16_t>(X11InputEventMonitor::otherKeyCodeBase + XKeysymToKeycode(other, XK_a));
    ASSERT_TRUE(waitFor([&] { return monitor->firstKeyDown(keyA).has_value(); }));
    XSync(other, False);
    EXPECT_FALSE(hasKeyPress(other, window));

    // Ctrl with a key whose keycode may be Escape's code (X on common layouts) is no way out.
    keys.press(other, XK_Control_L);
    keys.press(other, XK_x);
    keys.release(other, XK_x);
    keys.release(other, XK_Control_L);
    const auto keyX =
        static_cast<std::uint16_t>(X11InputEventMonitor::otherKeyCodeBase + XKeysymToKeycode(other, XK_x));
    ASSERT_TRUE(waitFor([&] { return monitor->firstKeyDown(keyX, InputEventMonitoring::commandFlag).has_value(); }));
    EXPECT_FALSE(monitor->firstKeyDown(InputSuppressor::escapeKeyCode).has_value());

    const auto sentAt = Clock::now();
    keys.press(other, XK_Control_L);
    keys.press(other, XK_Escape);
    keys.release(other, XK_Escape);
    keys.release(other, XK_Control_L);
    ASSERT_TRUE(waitFor([&] { return ends == 1; }));
    const auto escape = monitor->firstKeyDown(InputSuppressor::escapeKeyCode, InputEventMonitoring::commandFlag);
    ASSERT_TRUE(escape.has_value());
    // Whichever watch noticed it first, the session ends half a second later, not sooner.
    EXPECT_GE(*endedAt - sentAt, std::chrono::milliseconds(500));
    const auto lines = logKit->lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const auto& line) {
        return line.message == "Escape reached the session with Command held, ending it";
    }));

    suppressor->restore();
    EXPECT_EQ(host->presentationOptions(), 0u);
    XSetInputFocus(other, window, RevertToParent, CurrentTime);
    XSync(other, False);
    keys.press(other, XK_a);
    keys.release(other, XK_a);
    bool received = false;
    ASSERT_TRUE(waitFor([&] {
        XSync(other, False);
        received = received || hasKeyPress(other, window);
        return received;
    }));
    // The other client's window has the focus: the application stopped being the active one, which the host posts
    // for the suppressor to see.
    EXPECT_TRUE(waitFor([&] { return resigned >= 1; }));
    EXPECT_EQ(XGrabKeyboard(other, root, False, GrabModeAsync, GrabModeAsync, CurrentTime), GrabSuccess);
    XUngrabKeyboard(other, CurrentTime);
    XDestroyWindow(other, window);
    XCloseDisplay(other);
}

TEST(X11InputMonitor, WithoutAnXDisplaySuppressionIsRefused) {
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        GTEST_SKIP() << "an X display is present";
    }
    X11InputEventMonitor monitor;
    EXPECT_FALSE(monitor.install(InputSuppressor::eventMask, [](const InputEvent&) { return false; }));
    auto logKit = std::make_shared<Platform::LogKit::Testing::RecordingLogKit>();
    auto host = std::make_shared<InputSuppressionHost>();
    auto suppressor = InputSuppressor::make(
        host, std::make_shared<HeldExitKeysOnTheKeyboard>(), std::make_shared<X11InputEventMonitor>(),
        Platform::Publishers::NotificationCenter::defaultCenter(), Platform::Publishers::DispatchQueueScheduler::main(),
        Platform::LogKit::LogCategory("ScreenWipeMode", logKit));
    EXPECT_FALSE(suppressor->suppress([] {}));
    ASSERT_EQ(logKit->lines().size(), 1u);
    EXPECT_EQ(logKit->lines().front().message, "Could not install the input monitor, refusing to suppress");
    EXPECT_EQ(host->presentationOptions(), 0u);
    EXPECT_EQ(HeldExitKeysOnTheKeyboard().heldExitKeys(), HeldExitKeys{});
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
