#include <ScreenWipeMode/Common/Sources/Overlay/Widgets/X11ScreenListing.hpp>

#include <ScreenWipeMode/Common/Sources/Overlay/Widgets/XRandRMonitors.hpp>
#include <ScreenWipeMode/Common/Sources/Widgets/Host/X11Connection.hpp>

#include <Platform/Publishers/NotificationCenter.hpp>

#include <QGuiApplication>
#include <QScreen>

#include <string>

namespace ScreenWipeMode {

namespace {

void postScreenChange() {
    Platform::Publishers::NotificationCenter::defaultCenter().post(applicationDidChangeScreenParametersNotification);
}

std::unique_ptr<QObject> watchScreens() {
    auto watcher = std::make_unique<QObject>();
    if (qGuiApp == nullptr) {
        return watcher;
    }
    const auto watchGeometry = [context = watcher.get()](QScreen* screen) {
        QObject::connect(screen, &QScreen::geometryChanged, context, [] { postScreenChange(); });
    };
    for (QScreen* screen : QGuiApplication::screens()) {
        watchGeometry(screen);
    }
    QObject::connect(qGuiApp, &QGuiApplication::screenAdded, watcher.get(), [watchGeometry](QScreen* screen) {
        watchGeometry(screen);
        postScreenChange();
    });
    QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, watcher.get(), [] { postScreenChange(); });
    return watcher;
}

} // namespace

X11ScreenListing::X11ScreenListing() : screenWatcher_(watchScreens()) {}

X11ScreenListing::~X11ScreenListing() = default;

std::vector<ListedScreen> X11ScreenListing::screens() const {
    std::vector<detail::XRandRMonitors::Monitor> monitors;
    // Off X (Wayland, offscreen) the screens have no RandR numbers, and the library is not even loaded.
    if (auto* display = detail::X11Connection::display()) {
        if (const auto* randr = detail::XRandRMonitors::library()) {
            monitors = randr->monitors(display);
        }
    }
    std::vector<ListedScreen> listed;
    for (const QScreen* screen : QGuiApplication::screens()) {
        ListedScreen entry;
        const QRect geometry = screen->geometry();
        entry.frame = Platform::Views::Rect(geometry.x(), geometry.y(), geometry.width(), geometry.height());
        for (const auto& monitor : monitors) {
            if (QString::fromStdString(monitor.name) == screen->name()) {
                entry.number = std::to_string(monitor.nameAtom);
                break;
            }
        }
        listed.push_back(std::move(entry));
    }
    return listed;
}

bool X11ScreenListing::isApplicationActive() const {
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

} // namespace ScreenWipeMode
