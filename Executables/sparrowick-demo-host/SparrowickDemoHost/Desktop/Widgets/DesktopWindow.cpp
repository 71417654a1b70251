#include <SparrowickDemoHost/Desktop/Widgets/DesktopWindow.hpp>

#include <RuvoDesignKit/Tokens/UIConstants.hpp>

#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/ViewToolkit.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMoveEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace SparrowickDemoHost {

namespace {

/// The assistant's screens are drawn for a dark host window, whatever the desktop's colour scheme: the window
/// keeps a dark backdrop and a dark palette, the sidebar a shade lighter.
class Backdrop final : public QWidget {
public:
    explicit Backdrop(QWidget* parent) : QWidget(parent) {
        QPalette colours = palette();
        colours.setColor(QPalette::Window, content);
        colours.setColor(QPalette::WindowText, Qt::white);
        colours.setColor(QPalette::Text, Qt::white);
        colours.setColor(QPalette::Button, QColor(52, 48, 62));
        colours.setColor(QPalette::ButtonText, Qt::white);
        setPalette(colours);
        // What is drawn on the backdrop takes its scheme: a control of the light scheme would be dark on it.
        Platform::Views::setEnvironmentValue(*this, Platform::Views::BuiltInEnvironment::colorScheme,
                                             Platform::Views::ColorScheme::dark);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), content);
        painter.fillRect(QRect(0, 0, DesktopWindow::sidebarWidth, height()), sidebar);
    }

private:
    static constexpr QColor content{22, 20, 28};
    static constexpr QColor sidebar{34, 31, 42};
};

} // namespace

DesktopWindow::DesktopWindow(std::shared_ptr<RuvoModuleInterface::RuvoCoordinatorType> coordinator,
                             std::function<void()> onShown, LeastSizeUse use)
    : coordinator_(std::move(coordinator)), onShown_(std::move(onShown)), leastSizeUse_(use) {
    setWindowTitle(title);
    resize(width, height);
    fitToScreen();

    auto* central = new Backdrop(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* sidebar = new QWidget(central);
    sidebar->setObjectName("DemoHost.sidebar");
    sidebar->setFixedWidth(sidebarWidth);
    auto* column = new QVBoxLayout(sidebar);
    column->setContentsMargins(8, 12, 8, 12);
    const auto info = coordinator_->moduleInfo();
    entry_ = new QToolButton(sidebar);
    entry_->setObjectName("DemoHost.sidebar.entry");
    entry_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    entry_->setAutoRaise(true);
    entry_->setCheckable(true);
    entry_->setChecked(true);
    entry_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    entry_->setIconSize(QSize(20, 20));
    entry_->setText(QString::fromStdString(info.title));
    if (info.icon.active) {
        entry_->setIcon(info.icon.active->icon());
    }
    column->addWidget(entry_);
    column->addStretch(1);
    row->addWidget(sidebar);

    if (const auto root = coordinator_->rootViewController()) {
        moduleView_ = root->widget();
    }
    // The module's view is laid out at the room the window has, down to the least its parts need; below that it
    // scrolls, so a window made smaller than its least size cuts nothing.
    auto* room = new QScrollArea(central);
    room->setObjectName("DemoHost.moduleRoom");
    room->setFrameShape(QFrame::NoFrame);
    room->setFocusPolicy(Qt::NoFocus);
    room->setWidgetResizable(true);
    room->viewport()->setAutoFillBackground(false);
    if (moduleView_ != nullptr) {
        // Embedded, the view belongs to the window.
        room->setWidget(moduleView_);
        // After `setWidget`, which turns filling on: the view lies on the backdrop as it did beside the sidebar.
        moduleView_->setAutoFillBackground(false);
    }
    row->addWidget(room, 1);
    setCentralWidget(central);
}

DesktopWindow::~DesktopWindow() {
    // The module's view goes while the coordinator it was built with is still there.
    delete moduleView_.data();
}

void DesktopWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!event->spontaneous()) {
        // The window has its screen and, where the platform knows it already, its frame.
        fitToScreen();
        if (windowHandle() != nullptr) {
            connect(windowHandle(), &QWindow::screenChanged, this, &DesktopWindow::fitToNewScreen,
                    Qt::UniqueConnection);
        }
    }
    if (onShown_) {
        const auto shown = std::move(onShown_);
        onShown_ = nullptr;
        shown();
    }
}

void DesktopWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    if (windowHandle() == nullptr || carriedSize_.isValid()) {
        return;
    }
    if (screen() != fittedScreen_) {
        fitToNewScreen();
    } else if (windowHandle()->frameMargins() != fittedFrame_) {
        fitToNewFrame();
    }
    bringOntoAScreenOnceSettled();
}

DesktopWindow::LeastSizeUse DesktopWindow::leastSizeUse(const QString& platformName) {
    // The Wayland platform bounds every size the compositor configures by the window's least size.
    return platformName.startsWith(QStringLiteral("wayland")) ? LeastSizeUse::bound : LeastSizeUse::hint;
}

DesktopWindow::LeastSizeUse DesktopWindow::leastSizeUse() {
    return leastSizeUse(QGuiApplication::platformName());
}

DesktopWindow::ScreenFit DesktopWindow::fit(QPoint position, QSize current, QRect available, QMargins frame,
                                            LeastSizeUse use, bool heldSmall) {
    const QSize room = available.size().shrunkBy(frame).expandedTo(QSize(1, 1));
    const QSize least = leastSize.boundedTo(room);
    // The toolkit grows a window to the least size it asks for; one that asks for none grows so all the same.
    const QSize size = (heldSmall ? current : current.expandedTo(least)).boundedTo(room);
    // Past the far edges first, so that a frame larger than the area keeps its near edges inside.
    const QSize outer = size.grownBy(frame);
    const int x = std::max(std::min(position.x(), available.x() + available.width() - outer.width()), available.x());
    const int y = std::max(std::min(position.y(), available.y() + available.height() - outer.height()), available.y());
    return {size, use == LeastSizeUse::bound ? QSize() : heldSmall ? least.boundedTo(size) : least, QPoint(x, y)};
}

void DesktopWindow::fitToNewScreen() {
    if (carriedSize_.isValid()) {
        return;
    }
    // A window whose screen went lies where that screen was, off every screen left; one that the user (or their
    // window manager) moved onto another screen stays where they put it, across two screens too.
    const bool screenLeftWent = !QGuiApplication::screens().contains(fittedScreen_.data());
    // Not yet: the toolkit goes on to give the window its geometry in the new screen's scale (the screen it left may
    // be going away meanwhile).
    carriedSize_ = size();
    QMetaObject::invokeMethod(
        this,
        [this, screenLeftWent, scaleLeft = askedScale_] {
            const QSize carried = std::exchange(carriedSize_, QSize());
            // The size it had counts only where the toolkit converted it: otherwise the size it has now is the one
            // the window manager gave it meanwhile (the size it restores as it takes the window out of a state).
            const bool rescaled = screen() != nullptr && screen()->devicePixelRatio() != scaleLeft;
            refit(screenLeftWent || fittedScreen_ == nullptr ? Refit::sizeAndPlace : Refit::size,
                  rescaled ? carried : size());
        },
        Qt::QueuedConnection);
}

void DesktopWindow::refit(Refit what, QSize current) {
    QScreen* screen = this->screen();
    if (screen == nullptr) {
        return;
    }
    if (screen != fittedScreen_) {
        if (fittedScreen_ != nullptr) {
            disconnect(fittedScreen_, nullptr, this, nullptr);
        }
        // A resolution or scale change or a panel changes the room under the window.
        connect(screen, &QScreen::geometryChanged, this, &DesktopWindow::fitToNewArea);
        connect(screen, &QScreen::availableGeometryChanged, this, &DesktopWindow::fitToNewArea);
        fittedScreen_ = screen;
    }
    QWindow* window = windowHandle();
    fittedFrame_ = window != nullptr ? window->frameMargins() : QMargins();
    framed_ = framed_ || !fittedFrame_.isNull();
    // Where the window system has the window: the widget's own geometry lags its window's after a change of scale.
    const QPoint position = window != nullptr ? window->framePosition() : pos();
    auto fitted = fit(position, current, screen->availableGeometry(), fittedFrame_, leastSizeUse_, leastSizeIgnored_);
    const bool managed = inWindowManagersState();
    if (managed && fitted.least.isValid()) {
        // Not past the size the manager gives it, which the toolkit would otherwise ask for, ending a maximized
        // state or mapping a minimised window again.
        fitted.least = fitted.least.boundedTo(size());
    }
    const qreal scale = screen->devicePixelRatio();
    if (fitted.least != askedLeast_ || (fitted.least.isValid() && scale != askedScale_)) {
        if (fitted.least == askedLeast_) {
            // The same size in another scale: the toolkit tells the window system a least size only when it changes.
            setMinimumSize(0, 0);
        }
        // An empty least size gives the layout's own back: what the sidebar and the scrolled room need.
        setMinimumSize(fitted.least.isValid() ? fitted.least : QSize(0, 0));
        askedLeast_ = fitted.least;
    }
    askedScale_ = scale;
    if (managed || what == Refit::leastSize) {
        // Its size and place are the window manager's, which fits it to its screen's new room itself and restores it
        // as the state ends: a size asked for as it leaves the state would be taken over the one it restores.
        if ((windowState() & Qt::WindowMinimized) != 0) {
            minimisedRefit_ = std::max(minimisedRefit_, what);
        }
        return;
    }
    if (fitted.size != size()) {
        resize(fitted.size);
    } else if (window != nullptr && window->size() != fitted.size) {
        window->resize(fitted.size);
    }
    // Through the window: the widget's frame may still be that of the screen it left.
    if (what == Refit::sizeAndPlace && isVisible() && window != nullptr && window->framePosition() != fitted.position) {
        window->setFramePosition(fitted.position);
    }
}

void DesktopWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (!event->spontaneous()) {
        return;
    }
    if (inWindowManagersState()) {
        // The least size it asks for follows the size the manager gives it, as far as its own.
        refit(Refit::leastSize, size());
        return;
    }
    // Not while the window comes onto another screen: the toolkit first gives it its old size in device pixels
    // through the new screen's scale (half the size on a screen at 2), before the window is fitted there.
    if (carriedSize_.isValid() || windowHandle() == nullptr || screen() == nullptr) {
        return;
    }
    // Its own least size there, whether asked for or not (on Wayland, a compositor's tile below it).
    const QSize least =
        fit(pos(), size(), screen()->availableGeometry(), windowHandle()->frameMargins(), LeastSizeUse::hint).least;
    if (event->size().width() < least.width() || event->size().height() < least.height()) {
        leastSizeIgnored_ = true;
    }
}

void DesktopWindow::bringOntoAScreenOnceSettled() {
    // Once the toolkit has told the window the screen it moved onto: until then a window dragged onto a screen of
    // another scale lies, in the toolkit's coordinates, between the two.
    QMetaObject::invokeMethod(this, &DesktopWindow::bringOntoAScreen, Qt::QueuedConnection);
}

void DesktopWindow::bringOntoAScreen() {
    QWindow* window = windowHandle();
    if (window == nullptr || screen() == nullptr || carriedSize_.isValid() || inWindowManagersState()) {
        return;
    }
    const QRect frame = window->frameGeometry();
    if (std::ranges::none_of(QGuiApplication::screens(),
                             [&](const QScreen* each) { return each->geometry().intersects(frame); })) {
        // Only its place is asked for, with the size the toolkit holds then: a manager that gives a window back at
        // the state's size first (openbox) has it keep that size, on the screen.
        window->setFramePosition(
            fit(window->framePosition(), size(), screen()->availableGeometry(), window->frameMargins()).position);
    }
}

void DesktopWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || (windowState() & Qt::WindowMinimized) != 0) {
        return;
    }
    // Out of maximized or full screen, restored where a screen that went lay, as a window manager restores it.
    bringOntoAScreenOnceSettled();
    // Restored: the manager maps it again where it was, which may be where a screen that went lay; restored maximized
    // or full screen, it is the manager's to fit.
    const Refit pending = std::exchange(minimisedRefit_, Refit::leastSize);
    if (pending != Refit::leastSize && !inWindowManagersState()) {
        refit(pending, size());
    }
}

void DesktopWindow::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    if (event->isAccepted()) {
        QApplication::exit(0);
    }
}

} // namespace SparrowickDemoHost
