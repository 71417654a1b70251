#include <ScreenWipeMode/Common/Sources/Widgets/Host/InputSuppressionHost.hpp>

#include <ScreenWipeMode/Common/Sources/Overlay/Widgets/OverlayCoverFactory.hpp>
#include <ScreenWipeMode/Common/Sources/Widgets/Host/X11Connection.hpp>

#include <Platform/Publishers/NotificationCenter.hpp>

#include <QApplication>
#include <QGuiApplication>

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <string>

namespace ScreenWipeMode {

std::unique_ptr<QObject> watchApplicationResigningActive() {
    auto watcher = std::make_unique<QObject>();
    if (qGuiApp != nullptr) {
        QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, watcher.get(),
                         [active = QGuiApplication::applicationState() ==
                                   Qt::ApplicationActive](Qt::ApplicationState state) mutable {
                             const bool wasActive = std::exchange(active, state == Qt::ApplicationActive);
                             if (wasActive && !active) {
                                 Platform::Publishers::NotificationCenter::defaultCenter().post(
                                     std::string(applicationDidResignActiveNotification));
                             }
                         });
    }
    return watcher;
}

InputSuppressionHost::InputSuppressionHost() : stateWatcher_(watchApplicationResigningActive()) {}

InputSuppressionHost::~InputSuppressionHost() = default;

void InputSuppressionHost::activate() {
    QWidget* window = primaryWindow_ ? primaryWindow_.data() : QApplication::activeWindow();
    if (window == nullptr) {
        return;
    }
    window->raise();
    window->activateWindow();
}

void InputSuppressionHost::setPrimaryCover(CoverWindow* cover) {
    auto* overlay = dynamic_cast<OverlayCover*>(cover);
    setPrimaryWindow(overlay != nullptr ? &overlay->window() : nullptr);
}

void InputSuppressionHost::hideCursor() {
    if (auto* display = detail::X11Connection::display()) {
        XFixesHideCursor(display, DefaultRootWindow(display));
        XFlush(display);
    }
}

void InputSuppressionHost::unhideCursor() {
    if (auto* display = detail::X11Connection::display()) {
        XFixesShowCursor(display, DefaultRootWindow(display));
        XFlush(display);
    }
}

} // namespace ScreenWipeMode
