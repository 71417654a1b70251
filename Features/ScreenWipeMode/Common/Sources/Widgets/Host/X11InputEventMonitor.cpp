#include <ScreenWipeMode/Common/Sources/Widgets/Host/X11InputEventMonitor.hpp>

#include <ScreenWipeMode/Common/Sources/Input/InputSuppressor.hpp>
#include <ScreenWipeMode/Common/Sources/Widgets/Host/X11Connection.hpp>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>

#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace ScreenWipeMode {
namespace {

// The event types' raw values.
constexpr std::uint64_t leftMouseDown = 1;
constexpr std::uint64_t leftMouseUp = 2;
constexpr std::uint64_t rightMouseDown = 3;
constexpr std::uint64_t rightMouseUp = 4;
constexpr std::uint64_t mouseMoved = 5;
constexpr std::uint64_t leftMouseDragged = 6;
constexpr std::uint64_t rightMouseDragged = 7;
constexpr std::uint64_t rotate = 18;
constexpr std::uint64_t scrollWheel = 22;
constexpr std::uint64_t otherMouseDown = 25;
constexpr std::uint64_t otherMouseUp = 26;
constexpr std::uint64_t otherMouseDragged = 27;
constexpr std::uint64_t magnify = 30;
constexpr std::uint64_t swipe = 31;

bool isModifierKey(int key) {
    switch (key) {
    case Qt::Key_Control:
    case Qt::Key_Shift:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
        return true;
    default:
        return false;
    }
}

std::uint64_t commandFlagIf(bool controlHeld) {
    return controlHeld ? InputEventMonitoring::commandFlag : 0;
}

std::uint16_t otherKeyCode(std::uint32_t x11Keycode) {
    return static_cast<std::uint16_t>(X11InputEventMonitor::otherKeyCodeBase + (x11Keycode & 0xFF));
}

/// The key's code: Escape's for the keycode the server maps Escape to, else the keycode above the base.
std::uint16_t keyCode(std::uint32_t x11Keycode) {
    const auto escape = detail::X11Connection::keycode(XK_Escape);
    return escape != 0 && x11Keycode == escape ? InputSuppressor::escapeKeyCode : otherKeyCode(x11Keycode);
}

bool isModifierKeycode(std::uint32_t keycode) {
    for (const unsigned long keysym :
         {XK_Control_L, XK_Control_R, XK_Shift_L, XK_Shift_R, XK_Alt_L, XK_Alt_R, XK_Super_L, XK_Super_R, XK_Meta_L,
          XK_Meta_R, XK_Caps_Lock, XK_ISO_Level3_Shift}) {
        if (keycode == detail::X11Connection::keycode(keysym)) {
            return true;
        }
    }
    return false;
}

/// The reading of an event the grabs delivered to Qt's connection.
std::optional<InputEvent> translateNative(const xcb_generic_event_t& event) {
    switch (event.response_type & ~0x80) {
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE: {
        const auto& key = reinterpret_cast<const xcb_key_press_event_t&>(event);
        const bool press = (event.response_type & ~0x80) == XCB_KEY_PRESS;
        const auto flags = commandFlagIf((key.state & XCB_MOD_MASK_CONTROL) != 0);
        if (isModifierKeycode(key.detail)) {
            return InputEvent{InputSuppressor::flagsChangedType, otherKeyCode(key.detail), flags};
        }
        return InputEvent{press ? InputSuppressor::keyDownType : InputSuppressor::keyUpType, keyCode(key.detail),
                          flags};
    }
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE: {
        const auto& button = reinterpret_cast<const xcb_button_press_event_t&>(event);
        const bool press = (event.response_type & ~0x80) == XCB_BUTTON_PRESS;
        const auto flags = commandFlagIf((button.state & XCB_MOD_MASK_CONTROL) != 0);
        if (button.detail >= 4 && button.detail <= 7) {
            return InputEvent{scrollWheel, 0, flags};
        }
        const std::uint64_t type = button.detail == 1   ? (press ? leftMouseDown : leftMouseUp)
                                   : button.detail == 3 ? (press ? rightMouseDown : rightMouseUp)
                                                        : (press ? otherMouseDown : otherMouseUp);
        return InputEvent{type, 0, flags};
    }
    case XCB_MOTION_NOTIFY: {
        const auto& motion = reinterpret_cast<const xcb_motion_notify_event_t&>(event);
        const std::uint64_t type = (motion.state & XCB_BUTTON_MASK_1)   ? leftMouseDragged
                                   : (motion.state & XCB_BUTTON_MASK_3) ? rightMouseDragged
                                   : (motion.state & (XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_4 | XCB_BUTTON_MASK_5))
                                       ? otherMouseDragged
                                       : mouseMoved;
        return InputEvent{type, 0, commandFlagIf((motion.state & XCB_MOD_MASK_CONTROL) != 0)};
    }
    default:
        return std::nullopt;
    }
}

bool inMask(std::uint64_t mask, std::uint64_t type) {
    return type < 64 && ((mask >> type) & 1) != 0;
}

} // namespace

/// Both filters of one installed monitor.
class X11InputEventMonitor::Filters final : public QObject, public QAbstractNativeEventFilter {
public:
    Filters(std::uint64_t mask, Handler handler) : mask_(mask), handler_(std::move(handler)) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t" || message == nullptr) {
            return false;
        }
        const auto event = translateNative(*static_cast<const xcb_generic_event_t*>(message));
        return event && inMask(mask_, event->type) && !handler_(*event);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Qt hands window events to the widget and to its window; each is judged once, at the window.
        if (!watched->isWindowType()) {
            return false;
        }
        const auto input = translate(*event);
        return input && inMask(mask_, input->type) && !handler_(*input);
    }

private:
    std::uint64_t mask_;
    Handler handler_;
};

X11InputEventMonitor::X11InputEventMonitor() = default;

X11InputEventMonitor::~X11InputEventMonitor() {
    if (installed_) {
        remove(*installed_);
    }
}

std::optional<InputEvent> X11InputEventMonitor::translate(const QEvent& event) {
    switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto& key = static_cast<const QKeyEvent&>(event);
        const auto flags = commandFlagIf(key.modifiers().testFlag(Qt::ControlModifier));
        if (isModifierKey(key.key())) {
            return InputEvent{InputSuppressor::flagsChangedType, otherKeyCode(key.nativeScanCode()), flags};
        }
        // Qt's key comes from the keysym; the scan code is the X keycode.
        const auto code =
            key.key() == Qt::Key_Escape ? InputSuppressor::escapeKeyCode : otherKeyCode(key.nativeScanCode());
        return InputEvent{event.type() == QEvent::KeyPress ? InputSuppressor::keyDownType : InputSuppressor::keyUpType,
                          code, flags};
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
        const auto& mouse = static_cast<const QMouseEvent&>(event);
        const bool press = event.type() != QEvent::MouseButtonRelease;
        const auto flags = commandFlagIf(mouse.modifiers().testFlag(Qt::ControlModifier));
        const std::uint64_t type = mouse.button() == Qt::LeftButton    ? (press ? leftMouseDown : leftMouseUp)
                                   : mouse.button() == Qt::RightButton ? (press ? rightMouseDown : rightMouseUp)
                                                                       : (press ? otherMouseDown : otherMouseUp);
        return InputEvent{type, 0, flags};
    }
    case QEvent::MouseMove: {
        const auto& mouse = static_cast<const QMouseEvent&>(event);
        const auto buttons = mouse.buttons();
        const std::uint64_t type = buttons.testFlag(Qt::LeftButton)    ? leftMouseDragged
                                   : buttons.testFlag(Qt::RightButton) ? rightMouseDragged
                                   : buttons != Qt::NoButton           ? otherMouseDragged
                                                                       : mouseMoved;
        return InputEvent{type, 0, commandFlagIf(mouse.modifiers().testFlag(Qt::ControlModifier))};
    }
    case QEvent::Wheel:
        return InputEvent{scrollWheel, 0, 0};
    case QEvent::NativeGesture: {
        switch (static_cast<const QNativeGestureEvent&>(event).gestureType()) {
        case Qt::RotateNativeGesture:
            return InputEvent{rotate, 0, 0};
        case Qt::ZoomNativeGesture:
            return InputEvent{magnify, 0, 0};
        case Qt::SwipeNativeGesture:
            return InputEvent{swipe, 0, 0};
        case Qt::BeginNativeGesture:
            return InputEvent{19, 0, 0};
        case Qt::EndNativeGesture:
            return InputEvent{20, 0, 0};
        case Qt::SmartZoomNativeGesture:
            return InputEvent{32, 0, 0};
        default:
            return InputEvent{29, 0, 0};
        }
    }
    case QEvent::Enter:
        return InputEvent{8, 0, 0};
    case QEvent::Leave:
        return InputEvent{9, 0, 0};
    case QEvent::TabletMove:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return InputEvent{23, 0, 0};
    case QEvent::TabletEnterProximity:
    case QEvent::TabletLeaveProximity:
        return InputEvent{24, 0, 0};
    default:
        return std::nullopt;
    }
}

std::optional<InputEventMonitoring::Token> X11InputEventMonitor::install(std::uint64_t mask, Handler handler) {
    auto* connection = detail::X11Connection::qtConnection();
    const auto root = detail::X11Connection::rootWindow();
    if (installed_ || connection == nullptr || root == 0) {
        return std::nullopt;
    }
    const auto keyboard = xcb_grab_keyboard_reply(
        connection, xcb_grab_keyboard(connection, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
        nullptr);
    const bool keyboardGrabbed = keyboard != nullptr && keyboard->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(keyboard);
    const std::uint16_t pointerEvents =
        XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;
    const auto pointer =
        keyboardGrabbed
            ? xcb_grab_pointer_reply(connection,
                                     xcb_grab_pointer(connection, 0, root, pointerEvents, XCB_GRAB_MODE_ASYNC,
                                                      XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
                                     nullptr)
            : nullptr;
    const bool pointerGrabbed = pointer != nullptr && pointer->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(pointer);
    if (!pointerGrabbed) {
        if (keyboardGrabbed) {
            xcb_ungrab_keyboard(connection, XCB_CURRENT_TIME);
            xcb_flush(connection);
        }
        return std::nullopt;
    }
    filters_ = std::make_unique<Filters>(mask, std::move(handler));
    QCoreApplication::instance()->installNativeEventFilter(filters_.get());
    QCoreApplication::instance()->installEventFilter(filters_.get());
    installed_ = ++lastToken_;
    return installed_;
}

void X11InputEventMonitor::remove(Token token) {
    if (installed_ != token) {
        return;
    }
    installed_.reset();
    ungrab();
    if (auto* application = QCoreApplication::instance()) {
        application->removeNativeEventFilter(filters_.get());
        application->removeEventFilter(filters_.get());
    }
    filters_.reset();
}

void X11InputEventMonitor::ungrab() {
    if (auto* connection = detail::X11Connection::qtConnection()) {
        xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
        xcb_ungrab_keyboard(connection, XCB_CURRENT_TIME);
        xcb_flush(connection);
    }
}

std::uint64_t X11InputEventMonitor::currentModifierFlags() const {
    if (detail::X11Connection::qtConnection() == nullptr) {
        return 0;
    }
    return commandFlagIf(QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier));
}

} // namespace ScreenWipeMode
