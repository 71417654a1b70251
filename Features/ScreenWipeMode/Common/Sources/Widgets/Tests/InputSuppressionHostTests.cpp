#include <ScreenWipeMode/Common/Sources/Input/InputSuppressor.hpp>
#include <ScreenWipeMode/Common/Sources/Overlay/Widgets/OverlayCoverFactory.hpp>
#include <ScreenWipeMode/Common/Sources/Widgets/Host/HeldExitKeysOnTheKeyboard.hpp>
#include <ScreenWipeMode/Common/Sources/Widgets/Host/InputSuppressionHost.hpp>
#include <ScreenWipeMode/Common/Sources/Widgets/Host/X11InputEventMonitor.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QWheelEvent>

#include <X11/keysym.h>

namespace {

using namespace ScreenWipeMode;

constexpr std::uint64_t ctrl = InputEventMonitoring::commandFlag;

TEST(X11InputEventMonitor, ReadsQtEventsAsTheMonitoredTypes) {
    const QPointF at(5, 5);
    const struct Case {
        const char* name;
        std::unique_ptr<QEvent> event;
        std::optional<InputEvent> expected;
    } cases[] = {
        {"Ctrl+Esc down", std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Escape, Qt::ControlModifier),
         InputEvent{10, 53, ctrl}},
        {"Esc up", std::make_unique<QKeyEvent>(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier),
         InputEvent{11, 53, 0}},
        // X keycode 53 is the letter X on common layouts: Ctrl+X is no way out, and no key passes for Escape.
        {"Ctrl+X down, keycode 53",
         std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_X, Qt::ControlModifier, 53, XK_x, 0, "x"),
         InputEvent{10, X11InputEventMonitor::otherKeyCodeBase + 53, ctrl}},
        {"X up, keycode 53", std::make_unique<QKeyEvent>(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, 53, XK_x, 0),
         InputEvent{11, X11InputEventMonitor::otherKeyCodeBase + 53, 0}},
        {"5 down, keysym 53", std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, 14, XK_5, 0),
         InputEvent{10, X11InputEventMonitor::otherKeyCodeBase + 14, 0}},
        // X11 reports the modifiers as they were before the key, and Qt turns the pressed one's bit over.
        {"Ctrl down", std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier),
         InputEvent{12, 0, ctrl}},
        {"Ctrl up", std::make_unique<QKeyEvent>(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier),
         InputEvent{12, 0, 0}},
        {"left press",
         std::make_unique<QMouseEvent>(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton,
                                       Qt::NoModifier),
         InputEvent{1, 0, 0}},
        {"right release",
         std::make_unique<QMouseEvent>(QEvent::MouseButtonRelease, at, at, Qt::RightButton, Qt::NoButton,
                                       Qt::NoModifier),
         InputEvent{4, 0, 0}},
        {"middle press",
         std::make_unique<QMouseEvent>(QEvent::MouseButtonPress, at, at, Qt::MiddleButton, Qt::MiddleButton,
                                       Qt::NoModifier),
         InputEvent{25, 0, 0}},
        {"move", std::make_unique<QMouseEvent>(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier),
         InputEvent{5, 0, 0}},
        {"left drag",
         std::make_unique<QMouseEvent>(QEvent::MouseMove, at, at, Qt::NoButton, Qt::LeftButton, Qt::NoModifier),
         InputEvent{6, 0, 0}},
        {"wheel",
         std::make_unique<QWheelEvent>(at, at, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                                       Qt::NoScrollPhase, false),
         InputEvent{22, 0, 0}},
        {"zoom",
         std::make_unique<QNativeGestureEvent>(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 1, at,
                                               at, at, 0.1, QPointF()),
         InputEvent{30, 0, 0}},
        {"begin gesture",
         std::make_unique<QNativeGestureEvent>(Qt::BeginNativeGesture, QPointingDevice::primaryPointingDevice(), 1, at,
                                               at, at, 0, QPointF()),
         InputEvent{19, 0, 0}},
        {"enter", std::make_unique<QEvent>(QEvent::Enter), InputEvent{8, 0, 0}},
        {"paint", std::make_unique<QEvent>(QEvent::Paint), std::nullopt},
    };
    for (const auto& c : cases) {
        auto read = X11InputEventMonitor::translate(*c.event);
        if (read && c.expected && c.expected->type == 12) {
            read->keyCode = 0; // a made-up event has no scan code worth comparing
        }
        EXPECT_EQ(read, c.expected) << c.name;
        if (read) {
            // Only the mask's types are swallowed: enter and the begin of a gesture pass.
            const bool masked = ((InputSuppressor::eventMask >> read->type) & 1) != 0;
            EXPECT_EQ(masked, read->type != 8 && read->type != 19) << c.name;
        }
    }
}

TEST(X11InputEventMonitor, RefusesOffTheXServer) {
    X11InputEventMonitor monitor;
    EXPECT_FALSE(monitor.install(InputSuppressor::eventMask, [](const InputEvent&) { return false; }));
    EXPECT_EQ(monitor.currentModifierFlags(), 0u);
    EXPECT_EQ(HeldExitKeysOnTheKeyboard().heldExitKeys(), HeldExitKeys{});
}

TEST(InputSuppressionHost, KeepsTheOptionsAndLeavesTheScreenAloneOffX) {
    InputSuppressionHost host;
    host.setPresentationOptions(490);
    EXPECT_EQ(host.presentationOptions(), 490u);
    auto cover = std::make_unique<QWidget>();
    host.setPrimaryWindow(cover.get());
    host.activate();
    // Without its window it falls back to the active one, and the cursor calls do nothing off X.
    cover.reset();
    host.activate();
    host.hideCursor();
    host.unhideCursor();
}

// The primary cover comes forward whichever window is active (once the application lost the focus none is, and
// the fallback does nothing); once the cover went, the active window is the one raised again.
TEST(InputSuppressionHost, ActivatesThePrimaryCoverItIsHanded) {
    QWidget other;
    other.resize(100, 100);
    other.show();
    other.activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &other);

    InputSuppressionHost host;
    auto cover = std::make_unique<OverlayCover>(CoverViewState{"Cleaning", 120, {}, false});
    cover->setFrame(Platform::Views::Rect(0, 0, 200, 200));
    cover->orderFrontRegardless();
    QApplication::processEvents();
    host.setPrimaryCover(cover.get());
    host.activate();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &cover->window());

    other.activateWindow();
    QApplication::processEvents();
    cover.reset();
    host.activate();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &other);
}

} // namespace
