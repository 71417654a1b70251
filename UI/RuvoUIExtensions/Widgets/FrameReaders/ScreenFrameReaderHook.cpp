#include <RuvoUIExtensions/Widgets/FrameReaders/ScreenFrameReaderHook.hpp>

#include <RuvoUIExtensions/Widgets/Displays/QtDisplayList.hpp>

#include <Platform/Concurrency/ContinuousClock.hpp>

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace RuvoUIExtensions {

using Platform::Views::Binding;
using Platform::Views::Rect;

ScreenFrameReaderHook::ScreenFrameReaderHook(QWidget& widget, Binding<Rect> frame,
                                             Binding<std::optional<Display>> screen,
                                             std::shared_ptr<const Platform::Concurrency::Clock> clock)
    : QObject(&widget), widget_(widget),
      reader_(
          std::move(frame), std::move(screen), [this] { return placement(); }, std::move(clock)) {
    watchAncestors();
    auto request = [this] { reader_.requestUpdate(); };
    connect(qApp, &QGuiApplication::screenAdded, this, [this, request](QScreen* added) {
        watchScreen(added);
        request();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, request);
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, request);
    for (QScreen* screen : QGuiApplication::screens()) {
        watchScreen(screen);
    }
    if (widget_.isVisible()) {
        windowChanged();
    }
}

ScreenFrameReaderHook::~ScreenFrameReaderHook() {
    for (const auto& connection : windowConnections_) {
        disconnect(connection);
    }
}

void ScreenFrameReaderHook::watchScreen(QScreen* screen) {
    auto request = [this] { reader_.requestUpdate(); };
    connect(screen, &QScreen::geometryChanged, this, request);
    connect(screen, &QScreen::availableGeometryChanged, this, request);
}

std::optional<ScreenPlacement> ScreenFrameReaderHook::placement() const {
    const QWindow* window = widget_.window()->windowHandle();
    if (!widget_.isVisible() || !window) {
        return std::nullopt;
    }
    const QRect global(widget_.mapToGlobal(QPoint(0, 0)), widget_.size());
    return ScreenPlacement{QtDisplayList::screenRect(global), QtDisplayList::display(window->screen())};
}

void ScreenFrameReaderHook::watchAncestors() {
    for (const auto& watched : watched_) {
        if (watched) {
            watched->removeEventFilter(this);
        }
    }
    watched_.clear();
    for (QWidget* current = &widget_; current; current = current->parentWidget()) {
        current->installEventFilter(this);
        watched_.emplace_back(current);
    }
}

void ScreenFrameReaderHook::windowChanged() {
    reader_.windowChanged();
    observeWindow();
}

void ScreenFrameReaderHook::observeWindow() {
    for (const auto& connection : windowConnections_) {
        disconnect(connection);
    }
    windowConnections_.clear();
    QWindow* window = widget_.isVisible() ? widget_.window()->windowHandle() : nullptr;
    observedWindow_ = window;
    if (!window) {
        return;
    }
    // Moves and resizes of the window reach the filter on the top-level widget; its screen changes only here.
    windowConnections_.push_back(
        connect(window, &QWindow::screenChanged, this, [this](QScreen*) { reader_.requestUpdate(); }));
    reader_.requestUpdate();
}

bool ScreenFrameReaderHook::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
        if (watched == &widget_) {
            windowChanged();
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
        reader_.requestUpdate();
        break;
    case QEvent::ParentChange:
        watchAncestors();
        if (watched == &widget_) {
            windowChanged();
        } else {
            reader_.requestUpdate();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

ScreenFrameReaderHook& readGlobalScreenFrame(QWidget& widget, Binding<Rect> frame,
                                             Binding<std::optional<Display>> screen,
                                             std::shared_ptr<const Platform::Concurrency::Clock> clock) {
    return *new ScreenFrameReaderHook(widget, std::move(frame), std::move(screen), std::move(clock));
}

ScreenFrameReaderHook& readGlobalScreenFrame(QWidget& widget, Binding<Rect> frame,
                                             Binding<std::optional<Display>> screen) {
    return readGlobalScreenFrame(widget, std::move(frame), std::move(screen),
                                 Platform::Concurrency::ContinuousClock::shared());
}

ScreenFrameReaderHook& readGlobalScreenFrame(QWidget& widget, Binding<Rect> frame) {
    return readGlobalScreenFrame(widget, std::move(frame), Binding<std::optional<Display>>::constant(std::nullopt));
}

} // namespace RuvoUIExtensions
