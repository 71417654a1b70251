#include "OffscreenScreen.hpp"

#include <private/qguiapplication_p.h>
#include <private/qhighdpiscaling_p.h>
#include <qpa/qplatformnativeinterface.h>
#include <qpa/qplatformscreen.h>
#include <qpa/qplatformwindow.h>
#include <qpa/qwindowsysteminterface.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QJsonArray>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace SparrowickDemoHost::Testing {

namespace {

// The offscreen platform's own configuration calls, which take its native interface.
using Configuration = QJsonObject (*)(QPlatformNativeInterface*);
using SetConfiguration = void (*)(const QJsonObject&, QPlatformNativeInterface*);

QPlatformNativeInterface* platform() {
    return QGuiApplication::platformNativeInterface();
}

void apply(const QJsonObject& configuration) {
    const auto set = reinterpret_cast<SetConfiguration>(platform()->nativeResourceForIntegration("setConfiguration"));
    ASSERT_NE(set, nullptr) << "not the offscreen platform";
    set(configuration, platform());
    // The screens' changes reach the application as window system events.
    QCoreApplication::processEvents();
}

/// As the toolkit's X11 platform tells the screen after a new geometry: the one that holds the window's centre; where
/// none does (a window put where an unplugged screen lay), it stays on the screen it has.
void tellScreen(QWindow& window) {
    const QPoint centre = window.handle()->geometry().center();
    QScreen* holder = nullptr;
    for (QScreen* screen : QGuiApplication::screens()) {
        holder = holder == nullptr && screen->handle()->geometry().contains(centre) ? screen : holder;
    }
    if (holder != nullptr) {
        QWindowSystemInterface::handleWindowScreenChanged(&window, holder);
    }
}

} // namespace

OffscreenScreen::OffscreenScreen(const std::vector<QSize>& sizes) {
    const auto get = reinterpret_cast<Configuration>(platform()->nativeResourceForIntegration("configuration"));
    if (get == nullptr) {
        ADD_FAILURE() << "not the offscreen platform";
        return;
    }
    before_ = get(platform());
    set(sizes);
    EXPECT_EQ(QGuiApplication::primaryScreen()->availableGeometry().size(), sizes.front());
}

OffscreenScreen::~OffscreenScreen() {
    if (!before_.isEmpty()) {
        apply(before_);
        for (QScreen* screen : QGuiApplication::screens()) {
            rescale(*screen, 1);
        }
    }
}

void OffscreenScreen::set(const std::vector<QSize>& sizes, const std::vector<int>& scales) {
    if (before_.isEmpty()) {
        return;
    }
    // The platform tells its screens apart by name: the first keeps the one it had.
    const QJsonObject first = before_["screens"].toArray().first().toObject();
    QJsonArray screens;
    int left = 0;
    for (std::size_t index = 0; index < sizes.size(); ++index) {
        QJsonObject screen = first;
        if (index > 0) {
            screen["name"] = QStringLiteral("offscreen %1").arg(index + 1);
        }
        screen["x"] = left;
        screen["y"] = 0;
        screen["width"] = sizes[index].width();
        screen["height"] = sizes[index].height();
        screens.append(screen);
        left += sizes[index].width();
    }
    QJsonObject configuration = before_;
    configuration["screens"] = screens;
    apply(configuration);
    for (std::size_t index = 0; index < sizes.size(); ++index) {
        rescale(*QGuiApplication::screens()[int(index)], index < scales.size() ? scales[index] : 1);
    }
}

void OffscreenScreen::rescale(QScreen& screen, int scale) {
    if (screen.devicePixelRatio() == scale) {
        return;
    }
    // A screen's own factor, as QT_SCREEN_SCALE_FACTORS names it for each screen (the tests' application takes no
    // factor from a screen's resolution). The toolkit sets it without a word; the screen then tells of its new
    // geometry, and the windows take the new ratio, as on a change of the screen's logical resolution.
    QHighDpiScaling::setScreenFactor(&screen, scale);
    Q_EMIT screen.geometryChanged(screen.geometry());
    Q_EMIT screen.availableGeometryChanged(screen.availableGeometry());
    QGuiApplicationPrivate::resetCachedDevicePixelRatio();
    QCoreApplication::processEvents();
}

QRect OffscreenScreen::moveByWindowSystem(QWindow& window, QPoint devicePixels) {
    QPlatformWindow* platformWindow = window.handle();
    if (platformWindow == nullptr) {
        ADD_FAILURE() << "the window is not shown";
        return {};
    }
    platformWindow->setGeometry(QRect(devicePixels, platformWindow->geometry().size()));
    const QRect placed = platformWindow->geometry();
    tellScreen(window);
    QCoreApplication::processEvents();
    return placed;
}

QRect OffscreenScreen::refitByWindowManager(QWindow& window) {
    QPlatformWindow* platformWindow = window.handle();
    if (platformWindow == nullptr) {
        ADD_FAILURE() << "the window is not shown";
        return {};
    }
    // The platform sizes a window in such a state to its screen's area as it takes the state.
    platformWindow->setWindowState(window.windowStates());
    QCoreApplication::processEvents();
    return platformWindow->geometry();
}

void OffscreenScreen::enterStateByWindowManager(QWindow& window, Qt::WindowState state) {
    QPlatformWindow* platformWindow = window.handle();
    if (platformWindow == nullptr) {
        ADD_FAILURE() << "the window is not shown";
        return;
    }
    platformWindow->setWindowState(Qt::WindowFullScreen);
    if (state != Qt::WindowFullScreen) {
        QWindowSystemInterface::handleWindowStateChanged(&window, state);
    }
    QCoreApplication::processEvents();
}

void OffscreenScreen::leaveStateByWindowManager(QWindow& window, QRect restored) {
    QPlatformWindow* platformWindow = window.handle();
    if (platformWindow == nullptr) {
        ADD_FAILURE() << "the window is not shown";
        return;
    }
    // Told at once, so that the platform frames the window again, as it does a window in no state.
    QWindowSystemInterface::handleWindowStateChanged<QWindowSystemInterface::SynchronousDelivery>(&window,
                                                                                                  Qt::WindowNoState);
    platformWindow->setGeometry(QRect(restored.topLeft(), platformWindow->geometry().size()));
    tellScreen(window);
    // Exactly there, whatever the platform makes of a position that includes the frame.
    platformWindow->QPlatformWindow::setGeometry(restored);
    QWindowSystemInterface::handleGeometryChange(&window, restored);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
}

void OffscreenScreen::minimizeByWindowManager(QWidget& window, bool minimised) {
    window.overrideWindowState(minimised ? window.windowState() | Qt::WindowMinimized
                                         : window.windowState() & ~Qt::WindowMinimized);
    QCoreApplication::processEvents();
}

} // namespace SparrowickDemoHost::Testing
